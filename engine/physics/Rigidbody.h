#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A body that groups the colliders on its object and its descendants: they
// never contact each other, and their trigger messages also reach the body's
// object. There is no dynamics simulation: bodies are moved kinematically and
// velocity and gravity settings are stored for the code that reads them.
class Rigidbody : public Component {
    ENGINE_CLASS(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value) { isKinematic_ = value; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value) { useGravity_ = value; }
    float mass() const { return mass_; }
    void SetMass(float value) { mass_ = value; }
    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& value) { velocity_ = value; }
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& value) { angularVelocity_ = value; }

    // The world pose of the body's transform.
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    // Moves the body's transform at once; contacts follow at the next fixed step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void VisitOwnFields(FieldVisitor& visitor);

    // Rises whenever a body is created or freed, so colliders know to look up
    // their body again.
    static std::uint64_t Generation() { return generation_; }

private:
    inline static std::uint64_t generation_ = 0;

    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace engine
