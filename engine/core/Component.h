#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;

// Something attached to a game object. Its name is its game object's name.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Lists the scene-assigned fields (call the base class first).
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}
    // Called after a document or a copy assigned the fields, before Awake.
    virtual void OnValidate() {}
    // The registered type name ("Velmora::Util::Foo"), or empty when unregistered.
    const std::string& typeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
