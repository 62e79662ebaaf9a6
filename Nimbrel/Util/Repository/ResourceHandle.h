#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

namespace Velmora::Util {

// How the caches load and hold a resource of type T. Templates (a scene object
// or one of its components) belong to the running engine and are held by Ref,
// so a template that no longer exists reads as missing and is loaded again.
// Assets are shared: dropping a cached one frees it only when nobody else
// holds it.
template <class T, bool = std::is_base_of_v<engine::Component, T> || std::is_same_v<engine::GameObject, T>>
struct ResourceHandle;

template <class T>
struct ResourceHandle<T, true> {
    using Handle = engine::Ref<T>;
    static constexpr bool IsUnloadable = false;

    static Handle Load(std::string_view path) {
        engine::GameObject* root = engine::Resources::LoadTemplate(path);
        if (root == nullptr) return Handle{};
        if constexpr (std::is_same_v<engine::GameObject, T>) {
            return Handle(root);
        } else {
            return Handle(root->GetComponent<T>());
        }
    }
    static bool Exists(const Handle& handle) { return handle.get() != nullptr; }
};

template <class T>
struct ResourceHandle<T, false> {
    using Handle = std::shared_ptr<T>;
    static constexpr bool IsUnloadable = true;

    static Handle Load(std::string_view path) { return engine::Resources::Load<T>(path); }
    static bool Exists(const Handle& handle) { return handle != nullptr; }
};

// The unqualified name of a type ("Sprite" for engine::Sprite).
std::string ShortTypeName(const std::type_info& type);

}  // namespace Velmora::Util
