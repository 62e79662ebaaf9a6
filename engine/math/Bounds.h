#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned box stored as centre and extents (half the size).
class Bounds {
public:
    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center, const Vector3& size) : center_(center), extents_(size * 0.5f) {}

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    const Vector3& extents() const { return extents_; }
    void SetExtents(const Vector3& e) { extents_ = e; }
    Vector3 size() const { return extents_ * 2.0f; }
    void SetSize(const Vector3& s) { extents_ = s * 0.5f; }
    Vector3 min() const { return center_ - extents_; }
    void SetMin(const Vector3& m) { SetMinMax(m, max()); }
    Vector3 max() const { return center_ + extents_; }
    void SetMax(const Vector3& m) { SetMinMax(min(), m); }

    void SetMinMax(const Vector3& min, const Vector3& max);
    // Grows to include the point / the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    // Grows the size by amount along each axis (half of it on each side).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    // Inclusive of the faces.
    bool Contains(const Vector3& point) const;
    // True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    // Nearest point of the box; the point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    bool IntersectRay(const Ray& ray) const;
    // distance is where the ray enters the box along its unit direction; negative when it starts inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    std::string ToString() const;

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.center_ == b.center_ && a.extents_ == b.extents_;
    }
    friend bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

private:
    Vector3 center_;
    Vector3 extents_;
};

// Full precision, for logs and test output (ToString rounds).
std::ostream& operator<<(std::ostream& os, const Bounds& v);

}  // namespace engine
