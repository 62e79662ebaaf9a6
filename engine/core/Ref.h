#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to a scene object or component. It reads as empty once the
// object has been destroyed (at the end of the frame in which Destroy was
// called). Maps keyed by scene objects key on id(), which is never reused.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>
    Ref(U* object) {
        if (object != nullptr) {
            handle_ = object->Handle();
            ptr_ = object;
            id_ = object->GetInstanceID();
        }
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : handle_(other.handle_), ptr_(other.ptr_), id_(other.id_) {}

    T* get() const { return handle_ && handle_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // The id of the object this was made from (kept after it is gone); 0 when made empty.
    InstanceId id() const { return id_; }
    void Reset() { *this = Ref(); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
        requires std::is_convertible_v<U*, T*> || std::is_convertible_v<T*, U*>
    bool operator==(U* other) const {
        return get() == other;
    }

    // A Ref of a derived type when the object is one, else empty.
    template <class U>
    Ref<U> As() const {
        T* p = get();
        U* u = p ? dynamic_cast<U*>(p) : nullptr;
        return u ? Ref<U>(u) : Ref<U>();
    }

private:
    template <class U>
    friend class Ref;

    std::shared_ptr<detail::ObjectHandle> handle_;
    T* ptr_ = nullptr;
    InstanceId id_ = 0;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
