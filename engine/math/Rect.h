#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned 2D rectangle from (x, y) with width and height (which may be negative).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    void Set(float newX, float newY, float newWidth, float newHeight) {
        x = newX; y = newY; width = newWidth; height = newHeight;
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Moving one edge keeps the opposite edge in place.
    void SetXMin(float value) { float oldMax = xMax(); x = value; width = oldMax - x; }
    void SetYMin(float value) { float oldMax = yMax(); y = value; height = oldMax - y; }
    void SetXMax(float value) { width = value - x; }
    void SetYMax(float value) { height = value - y; }

    constexpr Vector2 position() const { return {x, y}; }
    void SetPosition(const Vector2& p) { x = p.x; y = p.y; }
    constexpr Vector2 size() const { return {width, height}; }
    void SetSize(const Vector2& s) { width = s.x; height = s.y; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    void SetCenter(const Vector2& c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    void SetMin(const Vector2& m) { SetXMin(m.x); SetYMin(m.y); }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetMax(const Vector2& m) { SetXMax(m.x); SetYMax(m.y); }

    // Inclusive at the minimum edges, exclusive at the maximum edges.
    bool Contains(const Vector2& point) const;
    // Ignores z.
    bool Contains(const Vector3& point) const;
    // With allowInverse, a negative width or height is treated as its mirror.
    bool Contains(const Vector3& point, bool allowInverse) const;
    // Open intervals: rectangles that only touch do not overlap.
    bool Overlaps(const Rect& other) const;
    bool Overlaps(const Rect& other, bool allowInverse) const;
    std::string ToString() const;

    // Point at normalised coordinates (0..1 across the rectangle, clamped).
    static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoords);
    static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// Full precision, for logs and test output (ToString rounds).
std::ostream& operator<<(std::ostream& os, const Rect& v);

}  // namespace engine
