#pragma once

#include <cstddef>
#include <map>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

// A process-wide map from collider to the place or prankster it belongs to.
// Keyed on the collider's instance id (never reused), so an entry of a
// destroyed collider can never match a collider of a later round; an entry
// whose owner is gone reads as not found and may be taken over.
template <class T>
class ColliderRegistry {
public:
    // The first registration of a collider wins while its owner lives.
    void Register(const engine::Ref<engine::Collider>& collider, T* owner) {
        if (!collider) return;
        auto it = entries_.find(collider.id());
        if (it != entries_.end() && it->second) return;
        entries_[collider.id()] = engine::Ref<T>(owner);
        if (entries_.size() >= pruneAt_) Prune();
    }

    // Removes the collider's entry if it is `owner`'s.
    void Unregister(const engine::Ref<engine::Collider>& collider, const T* owner) {
        auto it = entries_.find(collider.id());
        if (it != entries_.end() && it->second.get() == owner) entries_.erase(it);
    }

    bool TryGet(const engine::Collider* collider, T*& owner) const {
        owner = nullptr;
        if (collider == nullptr) return false;
        auto it = entries_.find(collider->GetInstanceID());
        if (it == entries_.end()) return false;
        owner = it->second.get();
        return owner != nullptr;
    }

    std::size_t size() const { return entries_.size(); }

private:
    // Entries of earlier rounds' objects are dropped as the map grows.
    void Prune() {
        std::erase_if(entries_, [](const auto& e) { return !e.second; });
        pruneAt_ = entries_.size() * 2 + 64;
    }

    std::map<engine::InstanceId, engine::Ref<T>> entries_;
    std::size_t pruneAt_ = 64;
};
