#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its radius scales with the largest axis of the object's world scale.
class SphereCollider : public Collider {
    ENGINE_CLASS(SphereCollider, Collider)
public:
    float radius() const { return radius_; }
    void SetRadius(float value);

    CollisionShape WorldShape() const override;
    void VisitOwnFields(FieldVisitor& visitor);

private:
    float radius_ = 0.5f;
};

}  // namespace engine
