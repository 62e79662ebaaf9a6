/*
 * Keeps a scene object's components, its active state and its scene membership consistent. The
 * object owns its components, with the transform at index 0, and each component caches a raw
 * pointer to that transform. Changes of active flag or parent end in RefreshActiveInHierarchy,
 * which updates the effective flag, notifies Lifecycle and descends to the children. Lookups,
 * lifecycle and root lists are reached through Engine::Current().
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(StoreKey, std::string name, int sceneHandle, bool isTemplate)
    : Object(std::move(name)), sceneHandle_(sceneHandle), isTemplate_(isTemplate) {
    // Wired by hand because AddComponent would treat a Transform as the replacement of an existing
    // one.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    transform_->gameObject_ = this;
    transform_->Component::transform_ = transform_;
    components_.push_back(std::move(t));
}

// The loop is explicit because std::vector doesn't specify the order in which its destructor
// destroys elements.
GameObject::~GameObject() {
    // Free components in reverse order of addition; the transform goes last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) { return Engine::Current().objects().Create(std::move(name)); }

GameObject* GameObject::Find(std::string_view name) {
    Engine& engine = Engine::Current();
    if (name.find('/') != std::string_view::npos) {
        // A path from a root.
        std::string_view rest = name;
        if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        std::size_t slash = rest.find('/');
        std::string_view rootName = rest.substr(0, slash);
        // "/A/B/C" gives root "A" and path "B/C"; "/A" leaves the path empty and means the root
        // itself. If several roots share the name, they are tried in turn until one leads to an
        // active object.
        std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        for (GameObject* go : engine.objects().All()) {
            if (go->transform_->parent() != nullptr || go->name() != rootName) continue;
            Transform* t = path.empty() ? go->transform_ : go->transform_->Find(path);
            if (t != nullptr && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    for (GameObject* go : engine.objects().All()) {
        if (go->activeInHierarchy_ && !go->destroying_ && go->name() == name) return go;
    }
    return nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Under an inactive parent only this flag changes; the effective flag follows once the parent
    // becomes active.
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->parent();
    const bool now = activeSelf_ && (parent == nullptr || parent->gameObject()->activeInHierarchy_);
    // Children depend on this object only through this flag, so an unchanged value ends the walk
    // for the whole subtree.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks run, so they see the new state and a nested refresh compares
    // against it.
    activeInHierarchy_ = now;
    Lifecycle& lifecycle = Engine::Current().lifecycle();
    // Indexed, with the size read again each time, because callbacks may add components and
    // reallocate the vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) lifecycle.Refresh(*b);
    }
    // Callbacks may have changed the hierarchy: walk a copy.
    std::vector<Transform*> kids = transform_->children();
    for (Transform* c : kids) {
        // A child that a callback moved elsewhere no longer takes its state from this object.
        if (c->parent() == transform_) c->gameObject()->RefreshActiveInHierarchy();
    }
}

void GameObject::OnParentChanged() {
    Transform* parent = transform_->parent();
    // The scene is updated before the active state, so callbacks already see the new one. An
    // object that becomes a root keeps its scene handle.
    if (parent != nullptr && parent->gameObject()->sceneHandle_ != sceneHandle_) {
        SetSceneRecursive(parent->gameObject()->sceneHandle_);
    }
    RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(int sceneHandle) {
    sceneHandle_ = sceneHandle;
    for (Transform* c : transform_->children()) c->gameObject()->SetSceneRecursive(sceneHandle);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    if (dynamic_cast<Transform*>(raw) != nullptr) {
        ReplaceTransform(std::move(component));
        return raw;
    }
    // The pointers and the list entry must be in place before Lifecycle hears of the component,
    // since its handling may use them.
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(component));
    Engine::Current().lifecycle().OnComponentAdded(*raw);
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Component> component) {
    auto* next = static_cast<Transform*>(component.get());
    next->gameObject_ = this;
    SceneStore& scenes = Engine::Current().scenes();
    const bool isRoot = transform_->parent() == nullptr;
    // Read before RemoveRoot, while the old transform still has its place: a root at index 2 is
    // taken out, added again and moved back to 2.
    int rootIndex = isRoot ? transform_->GetSiblingIndex() : 0;
    if (isRoot) scenes.RemoveRoot(transform_);
    // Must precede the assignment to components_[0], which destroys the object being handed over.
    transform_->HandOverTo(*next);
    components_[0] = std::move(component);  // frees the old transform
    transform_ = next;
    // Every component, the new transform included, still needs this pointer; the others would
    // otherwise point at the freed one.
    for (const auto& c : components_) c->transform_ = next;
    if (isRoot) {
        scenes.AddRoot(transform_);
        transform_->SetSiblingIndex(rootIndex);
    }
}

std::unique_ptr<Component> GameObject::RemoveComponent(StoreKey, Component* component) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == component) {
            // Ownership moves out first, or erase would destroy the component. Erasing keeps the
            // order of the rest.
            std::unique_ptr<Component> owned = std::move(*it);
            components_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

// A snapshot: adding components doesn't disturb a loop over it, but pointers to components freed
// meanwhile dangle.
std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_) out.push_back(c.get());
    return out;
}

}  // namespace engine
