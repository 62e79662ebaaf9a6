#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FastCast.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// A named object in a scene: a layer, an own active flag, one Transform (or a
// subclass of it) and components. Created with Create; owned by the engine.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new root object in the active scene, active, with a plain Transform.
    static GameObject* Create(std::string name = "New Game Object");
    // The first active object of that name, or nullptr.
    static GameObject* Find(std::string_view name);

    Transform* transform() const { return transform_; }
    Scene scene() const { return Scene(sceneHandle_); }

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // Adds a component; one deriving from Transform replaces the transform.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AddComponent(std::move(owned));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = FastCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        AppendComponents(result);
        return result;
    }
    // Self first, then descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children()) {
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    // Self first, then ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (Transform* t = transform_; t != nullptr; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (!includeInactive && !go->activeInHierarchy_) continue;
            if (T* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> result;
        for (Transform* t = transform_; t != nullptr; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (!includeInactive && !go->activeInHierarchy_) continue;
            go->AppendComponents(result);
        }
        return result;
    }

    // All components in order, the transform first.
    std::vector<Component*> components() const;
    // The same without allocating; `f` must not add or remove components.
    template <class F>
    void ForEachComponent(F&& f) const {
        for (const auto& c : components_) f(*c);
    }
    // A loaded template (kept out of every scene, never awake).
    bool isTemplate() const { return isTemplate_; }
    int componentCount() const { return static_cast<int>(components_.size()); }

    // The component at that index (0 is the transform), or nullptr.
    Component* GetComponentAtIndex(int index) const {
        return index >= 0 && index < componentCount() ? components_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    // Destruction of this object has begun (it and its children are being torn down).
    bool isBeingDestroyed() const { return destroying_; }

    // The few operations the engine's object store and Transform perform;
    // only they can make the keys.
    class StoreKey {
        friend class ObjectStore;
        StoreKey() = default;
    };
    class TransformKey {
        friend class Transform;
        TransformKey() = default;
    };
    GameObject(StoreKey, std::string name, int sceneHandle, bool isTemplate);
    std::size_t slot(StoreKey) const { return slot_; }
    void SetSlot(StoreKey, std::size_t slot) { slot_ = slot; }
    void MarkDestroying(StoreKey) { destroying_ = true; }
    void ClearDestroying(StoreKey) { destroying_ = false; }
    // Puts the object and its children in another scene (the roots are the caller's).
    void MoveToScene(StoreKey, int sceneHandle) { SetSceneRecursive(sceneHandle); }
    // Detaches the component (the caller frees it).
    std::unique_ptr<Component> RemoveComponent(StoreKey, Component* component);
    void OnParentChanged(TransformKey) { OnParentChanged(); }

private:
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = FastCast<T>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        AppendComponents(out);
        for (Transform* c : transform_->children()) c->gameObject()->CollectInChildren(out, includeInactive);
    }

    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(int sceneHandle);
    void ReplaceTransform(std::unique_ptr<Component> transform);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int sceneHandle_ = 0;
    std::size_t slot_ = 0;  // index in the engine's object list
    bool destroying_ = false;
    bool isTemplate_ = false;  // kept out of play: never awake, never found
};

// Component lookups forward to the game object.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    return gameObject_->TryGetComponent(out);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_->GetComponentsInParent<T>(includeInactive);
}

template <class T>
T* Object::Instantiate(T* component, Transform* parent, bool instantiateInWorldSpace) {
    if (component == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<GameObject, T>) {
        return Instantiate(static_cast<GameObject*>(component), parent, instantiateInWorldSpace);
    } else {
        GameObject* source = component->gameObject();
        auto parts = source->components();
        std::size_t index = 0;
        while (index < parts.size() && parts[index] != component) ++index;
        GameObject* copy = Instantiate(source, parent, instantiateInWorldSpace);
        if (copy == nullptr) return nullptr;
        auto copied = copy->components();
        return index < copied.size() ? dynamic_cast<T*>(copied[index]) : nullptr;
    }
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : Engine::Current().objects().All()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if constexpr (std::is_base_of_v<GameObject, T>) {
            out.push_back(go);
        } else {
            for (Component* c : go->components()) {
                if (auto* t = FastCast<T>(c)) out.push_back(t);
            }
        }
    }
    return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : Engine::Current().objects().All()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if constexpr (std::is_base_of_v<GameObject, T>) {
            return go;
        } else {
            if (T* t = go->GetComponent<T>()) return t;
        }
    }
    return nullptr;
}

}  // namespace engine
