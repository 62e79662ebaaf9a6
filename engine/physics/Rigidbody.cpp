/*
 * Keeps no pose of its own: the position and rotation calls read or write the object's transform,
 * so MovePosition and SetPosition do the same thing.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Rigidbody::Rigidbody() { ++generation_; }

// PhysicsSystem entries keep a raw body pointer that holds only while this count is unchanged, so
// freeing a body must raise it too.
Rigidbody::~Rigidbody() { ++generation_; }

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::SetPosition(const Vector3& value) { transform()->SetPosition(value); }

Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetRotation(const Quaternion& value) { transform()->SetRotation(value); }

void Rigidbody::MovePosition(const Vector3& position) { transform()->SetPosition(position); }

void Rigidbody::MoveRotation(const Quaternion& rotation) { transform()->SetRotation(rotation); }

void Rigidbody::VisitOwnFields(FieldVisitor& visitor) {
    Field(visitor, "mass", mass_);
    Field(visitor, "useGravity", useGravity_);
    Field(visitor, "isKinematic", isKinematic_);
}

}  // namespace engine

ENGINE_COMPONENT(engine::Rigidbody)
