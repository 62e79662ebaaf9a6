#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "Nimbrel/Util/TypeNameUtil.h"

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
            LogNotFound(::Velmora::Util::TypeNameUtil::Of<T>(), path);
            return nullptr;
        }
        return child->GetComponent<T>();
    }
    template <class T>
    static T* FindComponent(engine::Component* self, std::string_view path) {
        if (self == nullptr) {
            LogNotFound(::Velmora::Util::TypeNameUtil::Of<T>(), path);
            return nullptr;
        }
        return FindComponent<T>(self->transform(), path);
    }
    template <class T>
    static T* FindComponent(engine::GameObject* self, std::string_view path) {
        if (self == nullptr) {
            LogNotFound(::Velmora::Util::TypeNameUtil::Of<T>(), path);
            return nullptr;
        }
        return FindComponent<T>(self->transform(), path);
    }

private:
    static void LogNotFound(const std::string& typeName, std::string_view path);
};

}  // namespace Velmora::UIv2
