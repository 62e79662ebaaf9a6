/*
 * Turns the box's local size into a world-space shape, placed, turned and scaled by the object's
 * transform.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& value) {
    size_ = value;
    MarkShapeChanged();
}

CollisionShape BoxCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    // A mirrored axis must not give a negative half extent: size 2 at scale -3 gives 3.
    Vector3 half(std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f);
    return CollisionShape::Box(t->TransformPoint(center()), t->rotation(), half);
}

void BoxCollider::VisitOwnFields(FieldVisitor& visitor) {
    Field(visitor, "size", size_);
}

}  // namespace engine

ENGINE_COMPONENT(engine::BoxCollider)
