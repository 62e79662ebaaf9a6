#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

// A shape on a game object that has contacts and answers queries while it is
// enabled and its object is active. A trigger's contacts produce
// OnTriggerEnter / OnTriggerExit on the behaviours of both objects (and of the
// nearest ancestor with a Rigidbody). The shape follows the object's world
// pose and scale.
class Collider : public Behaviour {
    ENGINE_CLASS(Collider, Behaviour)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Counts as a change of shape: the next step searches this collider's pairs again.
    void SetIsTrigger(bool value) {
        if (value == isTrigger_) return;
        isTrigger_ = value;
        shapeChanged_ = true;
    }
    // Centre in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);

    // World-space box around the shape at the transform's current pose.
    Bounds bounds() const;
    // The Rigidbody on this object or the nearest ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // Nearest point of the shape to position; position itself when inside.
    Vector3 ClosestPoint(const Vector3& position) const;
    Vector3 ClosestPointOnBounds(const Vector3& position) const;
    // This collider alone; a ray starting inside it does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    // The shape in world space at the transform's current pose.
    virtual CollisionShape WorldShape() const = 0;

    void VisitOwnFields(FieldVisitor& visitor);

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;
    // Tells the physics system to rebuild the world shape.
    void MarkShapeChanged() { shapeChanged_ = true; }

private:
    friend class PhysicsSystem;

    int slot_ = -1;  // index in the physics system while registered
    bool shapeChanged_ = true;
    bool isTrigger_ = false;
    Vector3 center_;
};

}  // namespace engine
