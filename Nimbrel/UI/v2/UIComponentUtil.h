#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Velmora::UIv2 {

// Child and component lookup by a slash-separated path, with logged failures.
class UIComponentUtil {
public:
    // The descendant at `path`, or null. A null `self` is logged; a missing child is not.
    static engine::Transform* FindChild(engine::Transform* self, std::string_view path);

    // The first T on the descendant at `path`, or null. A missing descendant is
    // logged; a descendant without a T is not.
    template <class T>
    static T* FindComponent(engine::Transform* self, std::string_view path) {
        engine::Transform* child = FindChild(self, path);
        if (child == nullptr) {
            LogNotFound(TypeName<T>(), path);
            return nullptr;
        }
        return child->GetComponent<T>();
    }
    template <class T>
    static T* FindComponent(engine::Component* self, std::string_view path) {
        if (self == nullptr) {
            LogNotFound(TypeName<T>(), path);
            return nullptr;
        }
        return FindComponent<T>(self->transform(), path);
    }
    template <class T>
    static T* FindComponent(engine::GameObject* self, std::string_view path) {
        if (self == nullptr) {
            LogNotFound(TypeName<T>(), path);
            return nullptr;
        }
        return FindComponent<T>(self->transform(), path);
    }

private:
    // The registered short name ("Image"), or "Component" for an unregistered type.
    template <class T>
    static std::string TypeName() {
        if (const auto* info = engine::TypeRegistry::Find<T>()) return info->shortName;
        return "Component";
    }
    static void LogNotFound(const std::string& typeName, std::string_view path);
};

}  // namespace Velmora::UIv2
