/*
 * Turns a radius, a height and a local axis into a world-space capsule, built afresh from the
 * transform on each WorldShape call. The setters store the value and mark the shape changed so
 * that the physics system rebuilds it. SetDirection and the field visit both keep the direction
 * within 0..2.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void CapsuleCollider::SetRadius(float value) {
    radius_ = value;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = value;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    if (value < 0 || value > 2) {
        Debug::LogError("CapsuleCollider.direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(value));
        return;
    }
    direction_ = value;
    MarkShapeChanged();
}

CollisionShape CapsuleCollider::WorldShape() const {
    const Transform* t = transform();
    const int d = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    Vector3 s = t->lossyScale();
    float along = std::fabs(s[d]);
    float across = std::max(std::fabs(s[(d + 1) % 3]), std::fabs(s[(d + 2) % 3]));
    float r = radius_ > 0.0f ? radius_ * across : 0.0f;
    float halfHeight = height_ > 0.0f ? height_ * along * 0.5f : 0.0f;
    // The caps take r off each end: radius 0.5, height 2 and scale (1, 3, 2) along y give r = 1,
    // halfHeight = 3 and segmentHalf = 2. When the caps use up the whole height this is 0 and the
    // capsule becomes a sphere of radius r.
    float segmentHalf = std::max(halfHeight - r, 0.0f);
    Vector3 localAxis;
    localAxis[d] = 1.0f;
    Vector3 axis = (t->rotation() * localAxis).normalized();
    Vector3 c = t->TransformPoint(center());
    return CollisionShape::Capsule(c - axis * segmentHalf, c + axis * segmentHalf, r);
}

void CapsuleCollider::VisitOwnFields(FieldVisitor& visitor) {
    Field(visitor, "radius", radius_);
    Field(visitor, "height", height_);
    Field(visitor, "direction", direction_);
    // A visit can assign direction_ without passing SetDirection, so the range is checked again
    // here.
    if (direction_ < 0 || direction_ > 2) {
        const std::string owner = gameObject() != nullptr ? gameObject()->name() : std::string("?");
        Debug::LogError("CapsuleCollider on '" + owner + "': direction " + std::to_string(direction_) +
                        " is not 0 (x), 1 (y) or 2 (z); using 1");
        direction_ = 1;
    }
}

}  // namespace engine

ENGINE_COMPONENT(engine::CapsuleCollider)
