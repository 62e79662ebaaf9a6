/*
 * Ties a shape component to the physics system and answers geometric queries by building the world
 * shape anew for each call, so the answers follow the current transform and not the last step.
 * Enabling registers the collider, disabling unregisters it, and the destructor covers one that
 * still holds a slot.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally unregistered by OnDisable; never leave a dangling entry.
    if (slot_ >= 0 && Engine::HasCurrent()) {
        if (auto* system = Engine::Current().FindSystem<PhysicsSystem>()) system->Forget(*this);
    }
}

void Collider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeChanged();
}

Bounds Collider::bounds() const { return WorldShape().bounds(); }

Rigidbody* Collider::attachedRigidbody() const {
    if (gameObject() == nullptr) return nullptr;
    return GetComponentInParent<Rigidbody>(true);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const { return WorldShape().ClosestPoint(position); }

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }

// Fills hitInfo only on a hit; on a miss the caller's value stays as it was.
bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    CollisionShape shape = WorldShape();
    float distance = 0.0f;
    Vector3 normal;
    if (!shape.Raycast(ray.origin(), ray.direction(), maxDistance, distance, normal)) return false;
    hitInfo.point = ray.GetPoint(distance);
    hitInfo.normal = normal;
    hitInfo.distance = distance;
    hitInfo.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::VisitOwnFields(FieldVisitor& visitor) {
    Field(visitor, "isTrigger", isTrigger_);
    Field(visitor, "center", center_);
    // Any visit may have assigned a field.
    MarkShapeChanged();
}

void Collider::OnEnable() { Engine::Current().GetSystem<PhysicsSystem>().Register(*this); }

void Collider::OnDisable() {
    // A negative slot_ means not registered, so there is nothing to undo. Unlike OnEnable, this
    // looks the system up with a null check and does nothing if there is none.
    if (slot_ < 0) return;
    if (auto* system = Engine::Current().FindSystem<PhysicsSystem>()) system->Unregister(*this);
}

}  // namespace engine
