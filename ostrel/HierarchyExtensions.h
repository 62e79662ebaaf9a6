/*
 * Looks up a named descendant of an object and hands back either a component on it or its game
 * object. The overloads taking a component first step to its owning game object, and each path
 * ends in the private Find, which turns a null target into a null result before the kit is called.
 */
#pragma once

#include <string_view>

#include "Nimbrel/Util/Extensions/HierarchyExtensions.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Ostrel::Common {

// Typed wrappers over the kit's recursive child search (the target itself is not tested).
class HierarchyExtensions {
public:
    template <class T>
    static T* FindRecursive(engine::GameObject* target, std::string_view name) {
        engine::Transform* tf = Find(target, name);
        // Only the one transform the search returns is asked for T; another descendant with the
        // same name is not tried.
        return tf != nullptr ? tf->gameObject()->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* FindRecursive(engine::Component* target, std::string_view name) {
        return FindRecursive<T>(target != nullptr ? target->gameObject() : nullptr, name);
    }
    static engine::GameObject* FindRecursiveGameObject(engine::GameObject* target, std::string_view name) {
        engine::Transform* tf = Find(target, name);
        return tf != nullptr ? tf->gameObject() : nullptr;
    }
    static engine::GameObject* FindRecursiveGameObject(engine::Component* target, std::string_view name) {
        return FindRecursiveGameObject(target != nullptr ? target->gameObject() : nullptr, name);
    }

private:
    static engine::Transform* Find(engine::GameObject* target, std::string_view name) {
        if (target == nullptr || target->transform() == nullptr) return nullptr;
        return Velmora::Util::HierarchyExtensions::FindRecursive(target->transform(), name);
    }
};

}  // namespace Ostrel::Common
