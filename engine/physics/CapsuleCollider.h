#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z). The height
// includes both caps and is never less than the diameter; the radius scales
// with the larger world scale across the axis, the height with the one along it.
class CapsuleCollider : public Collider {
    ENGINE_CLASS(CapsuleCollider, Collider)
public:
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    int direction() const { return direction_; }
    // Values outside 0..2 are refused with an error.
    void SetDirection(int value);

    CollisionShape WorldShape() const override;
    void VisitOwnFields(FieldVisitor& visitor);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
