#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box aligned with the object's axes, scaled by its world scale.
class BoxCollider : public Collider {
    ENGINE_CLASS(BoxCollider, Collider)
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& value);

    CollisionShape WorldShape() const override;
    void VisitOwnFields(FieldVisitor& visitor);

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
