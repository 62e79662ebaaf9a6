/*
 * Creates the objects of a contact test and keeps them by name, so that a scenario and the actions
 * run against it later can refer to them by short strings. The probes made here share the one log
 * given to the constructor, which gathers what different objects hear into a single record. A
 * parent has to be built before its children, because it is looked up by name while the child is
 * being made.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactProbe.h"

namespace physics_test {

// Builds named objects with sphere colliders and probes for contact tests.
class ContactRig {
public:
    explicit ContactRig(std::shared_ptr<ContactLog> log) : log_(std::move(log)) {}

    // An object at a local position with a probe (and a parent, when named).
    engine::GameObject* Object(const std::string& name, const engine::Vector3& position,
                               const std::string& parent = "") {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (!parent.empty()) go->transform()->SetParent(Get(parent)->transform(), false);
        go->transform()->SetLocalPosition(position);
        go->AddComponent<Probe>()->log = log_;
        objects_[name] = engine::Ref<engine::GameObject>(go);
        return go;
    }

    engine::GameObject* Sphere(const std::string& name, const engine::Vector3& position, float radius, bool trigger,
                               const std::string& parent = "", int layer = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (!parent.empty()) go->transform()->SetParent(Get(parent)->transform(), false);
        go->transform()->SetLocalPosition(position);
        go->SetLayer(layer);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        go->AddComponent<Probe>()->log = log_;
        // A repeated name replaces the entry, so later lookups find the newer object.
        objects_[name] = engine::Ref<engine::GameObject>(go);
        return go;
    }

    // An unknown name gives null. ColliderOf and ProbeOf use the result directly, so they need a
    // name that was already built.
    engine::GameObject* Get(const std::string& name) const {
        auto it = objects_.find(name);
        return it == objects_.end() ? nullptr : it->second.get();
    }
    engine::GameObject* operator[](const std::string& name) const { return Get(name); }
    engine::Collider* ColliderOf(const std::string& name) const { return Get(name)->GetComponent<engine::Collider>(); }
    Probe* ProbeOf(const std::string& name) const { return Get(name)->GetComponent<Probe>(); }

    const std::shared_ptr<ContactLog>& log() const { return log_; }

private:
    std::shared_ptr<ContactLog> log_;
    std::map<std::string, engine::Ref<engine::GameObject>> objects_;
};

}  // namespace physics_test
