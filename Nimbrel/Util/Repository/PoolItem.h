#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

#include "Nimbrel/Util/Repository/IPoolBase.h"
#include "Nimbrel/Util/Repository/IPoolObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Velmora::Util {

// How a pool holds and identifies its objects. Scene objects and components
// are held by Ref and known by their instance id, which is never reused, so a
// freed address that comes back as a new object is never mistaken for a
// pooled one. Plain objects are shared and known by their address, which
// cannot be reused while the pool holds them.
template <class T, bool = std::is_base_of_v<engine::Object, T>>
struct PoolItemTraits;

template <class T>
struct PoolItemTraits<T, true> {
    using Handle = engine::Ref<T>;
    using Key = engine::InstanceId;

    static Key KeyOf(const Handle& item) { return item.id(); }
    // Nothing was given: an empty reference, not one whose object was destroyed.
    static bool IsMissing(const Handle& item) { return item.id() == 0; }
    static bool Exists(const Handle& item) { return item.get() != nullptr; }
    static T* Get(const Handle& item) { return item.get(); }

    // The key of an untyped argument; empty for none. Throws std::bad_cast for
    // a live object that is not a T.
    static std::optional<Key> KeyOf(const IPoolBase::AnyItem& item) {
        engine::Object* object = nullptr;
        if (item.object().id() != 0) {
            object = item.object().get();
            // A destroyed object cannot be checked any more; only a T can hold a T's id.
            if (object == nullptr) return item.object().id();
        } else if (item.poolObject() != nullptr) {
            object = dynamic_cast<engine::Object*>(item.poolObject());
            if (object == nullptr) throw std::bad_cast();
        } else {
            return std::nullopt;
        }
        if (dynamic_cast<T*>(object) == nullptr) throw std::bad_cast();
        return object->GetInstanceID();
    }
};

template <class T>
struct PoolItemTraits<T, false> {
    using Handle = std::shared_ptr<T>;
    using Key = const void*;

    static Key KeyOf(const Handle& item) { return static_cast<const void*>(item.get()); }
    static bool IsMissing(const Handle& item) { return item == nullptr; }
    static bool Exists(const Handle& item) { return item != nullptr; }
    static T* Get(const Handle& item) { return item.get(); }

    static std::optional<Key> KeyOf(const IPoolBase::AnyItem& item) {
        T* t = nullptr;
        if (item.object().id() != 0) {
            if constexpr (std::is_polymorphic_v<T>) t = dynamic_cast<T*>(item.object().get());
        } else if (item.poolObject() != nullptr) {
            if constexpr (std::is_class_v<T>) t = dynamic_cast<T*>(item.poolObject());
        } else {
            return std::nullopt;
        }
        if (t == nullptr) throw std::bad_cast();
        return static_cast<const void*>(t);
    }
};

// The IPoolObject side of a pooled object, or nullptr.
template <class T>
IPoolObject* AsPoolObject(T* object) {
    if (object == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<IPoolObject, T>) {
        return static_cast<IPoolObject*>(object);
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<IPoolObject*>(object);
    } else {
        return nullptr;
    }
}

}  // namespace Velmora::Util
