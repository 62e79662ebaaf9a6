#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Velmora::Util {

class IPoolObject;

// A pool seen without its item type. Objects given to it are converted to the
// pool's type; an object of another type is a conversion error (std::bad_cast)
// and an empty argument stays empty.
class IPoolBase {
public:
    // An object handed over without its type: a scene object or component
    // (held weakly and known by its instance id, so a destroyed one is still
    // recognised), or a plain object through its IPoolObject side.
    class AnyItem {
    public:
        AnyItem() = default;
        AnyItem(std::nullptr_t) {}
        template <class U>
            requires std::is_base_of_v<engine::Object, U>
        AnyItem(U* object) : object_(object) {}
        template <class U>
            requires std::is_base_of_v<engine::Object, U>
        AnyItem(const engine::Ref<U>& object) : object_(object) {}
        AnyItem(IPoolObject* poolObject) : poolObject_(poolObject) {}

        // Nothing was given (a destroyed scene object still counts as given).
        bool IsNone() const { return object_.id() == 0 && poolObject_ == nullptr; }
        const engine::Ref<engine::Object>& object() const { return object_; }
        IPoolObject* poolObject() const { return poolObject_; }

    private:
        engine::Ref<engine::Object> object_;
        IPoolObject* poolObject_ = nullptr;
    };

    virtual ~IPoolBase() = default;

    virtual bool Contains(const AnyItem& item) = 0;
    virtual void Return(const AnyItem& item) = 0;
    virtual void Terminate(const AnyItem& item) = 0;
};

}  // namespace Velmora::Util
