#pragma once

#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ShapeType : std::uint8_t { None, Sphere, Box, Capsule };

// A collider's shape in world space: a sphere, an oriented box or a capsule
// (a segment swept by a sphere). Shapes touching count as overlapping.
struct CollisionShape {
    // What a bounds test and a sphere test read first, together.
    ShapeType type = ShapeType::None;
    Vector3 aabbMin, aabbMax;                                     // world bounds
    Vector3 center;                                               // sphere and box centre, capsule middle
    float radius = 0.0f;                                          // sphere and capsule
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // box axes (unit)
    Vector3 half;                                                 // box half extents along its axes
    Vector3 p0, p1;                                               // capsule segment ends

    static CollisionShape Sphere(const Vector3& center, float radius);
    static CollisionShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
    static CollisionShape Capsule(const Vector3& p0, const Vector3& p1, float radius);

    bool valid() const { return type != ShapeType::None; }
    Bounds bounds() const;

    // The nearest point of the solid shape; the point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    // A ray from outside hitting the surface within maxDistance. A ray that
    // starts inside the shape does not hit it. direction must be unit length.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;

    static bool Overlap(const CollisionShape& a, const CollisionShape& b);
};

}  // namespace engine
