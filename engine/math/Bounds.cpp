/*
 * Implements growth, containment, distance and ray queries for a box kept as centre and extents.
 * Corners are derived through min() and max() on each query, and SetMinMax turns corners back into
 * the stored form. Both Encapsulate overloads end in SetMinMax, while Expand changes only the
 * extents and leaves the centre in place.
 */
#include "engine/math/Bounds.h"

#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

// Expects min <= max on each axis; otherwise an extent turns negative and Contains rejects all
// points. Corners 2 and 6 give extent 2 and centre 4.
void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents_ = (max - min) * 0.5f;
    center_ = min + extents_;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& bounds) {
    // Two opposite corners suffice because both boxes are axis-aligned.
    Encapsulate(bounds.center_ - bounds.extents_);
    Encapsulate(bounds.center_ + bounds.extents_);
}

void Bounds::Expand(float amount) { Expand(Vector3(amount, amount, amount)); }

void Bounds::Expand(const Vector3& amount) { extents_ += amount * 0.5f; }

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min();
    Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 lo = min(), hi = max();
    Vector3 olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: the ray is inside the box for t in [tEnter, tExit].
    Vector3 lo = min(), hi = max();
    const Vector3& o = ray.origin();
    const Vector3& d = ray.direction();
    float tEnter = Mathf::NegativeInfinity;
    float tExit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float oa = o[axis], da = d[axis];
        // A ray parallel to this slab either misses it or is not limited by it; dividing by zero
        // is avoided.
        if (da == 0.0f) {
            if (oa < lo[axis] || oa > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - oa) / da;
        float t1 = (hi[axis] - oa) / da;
        // A negative direction component reaches the high face first, so the pair is swapped into
        // entry and exit order.
        if (t0 > t1) {
            float t = t0;
            t0 = t1;
            t1 = t;
        }
        tEnter = Mathf::Max(tEnter, t0);
        tExit = Mathf::Min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // The whole box lies behind the origin. On a miss, distance is left unwritten.
    if (tExit < 0.0f) return false;
    distance = tEnter == Mathf::NegativeInfinity ? 0.0f : tEnter;  // zero direction from inside
    return true;
}

std::string Bounds::ToString() const {
    return "Center: " + center_.ToString() + ", Extents: " + extents_.ToString();
}

std::ostream& operator<<(std::ostream& os, const Bounds& v) { return os << "Center: " << v.center() << ", Extents: " << v.extents(); }

}  // namespace engine
