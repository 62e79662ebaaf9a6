/*
 * Tests points and other rectangles against a Rect, converts between normalised and absolute
 * coordinates, and prints it. The plain tests expect non-negative sizes; the allowInverse
 * overloads first pass copies through OrderMinMax and then reuse the plain tests, so the
 * rectangles themselves stay unchanged.
 */
#include "engine/math/Rect.h"

#include <cstdio>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Makes (x, y) the minimum corner while covering the same area: x 5 with width -4 becomes x 1 with
// width 4.
Rect OrderMinMax(const Rect& r) {
    Rect o = r;
    if (o.width < 0.0f) {
        // The corner moves before the sign flips, because the shift needs the negative width.
        o.x += o.width;
        o.width = -o.width;
    }
    if (o.height < 0.0f) {
        o.y += o.height;
        o.height = -o.height;
    }
    return o;
}

}  // namespace

bool Rect::Contains(const Vector2& p) const {
    // A negative width puts xMax below xMin, so no point can pass; zero width is empty too.
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Contains(const Vector3& p) const { return Contains(Vector2(p.x, p.y)); }

bool Rect::Contains(const Vector3& p, bool allowInverse) const {
    return allowInverse ? OrderMinMax(*this).Contains(p) : Contains(p);
}

bool Rect::Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& o, bool allowInverse) const {
    if (!allowInverse) return Overlaps(o);
    return OrderMinMax(*this).Overlaps(OrderMinMax(o));
}

std::string Rect::ToString() const {
    char buf[192];
    std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
    return buf;
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& n) {
    return {Mathf::Lerp(rect.x, rect.xMax(), n.x), Mathf::Lerp(rect.y, rect.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& p) {
    return {Mathf::InverseLerp(rect.x, rect.xMax(), p.x), Mathf::InverseLerp(rect.y, rect.yMax(), p.y)};
}

std::ostream& operator<<(std::ostream& os, const Rect& v) {
    char buf[192];
    std::snprintf(buf, sizeof buf, "(x:%.9g, y:%.9g, width:%.9g, height:%.9g)", v.x, v.y, v.width, v.height);
    return os << buf;
}

}  // namespace engine
