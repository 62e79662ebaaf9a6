/*
 * Turns the local center and radius into a world sphere, and marks the shape changed when the
 * radius is set.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void SphereCollider::SetRadius(float value) {
    radius_ = value;
    MarkShapeChanged();
}

CollisionShape SphereCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    // A world scale of (1, -3, 2) gives 3, so radius 0.5 becomes 1.5; fabs lets a mirrored axis
    // count by its size.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    float r = radius_ > 0.0f ? radius_ * scale : 0.0f;  // negative and NaN radii collapse to a point
    return CollisionShape::Sphere(t->TransformPoint(center()), r);
}

void SphereCollider::VisitOwnFields(FieldVisitor& visitor) {
    Field(visitor, "radius", radius_);
}

}  // namespace engine

ENGINE_COMPONENT(engine::SphereCollider)
