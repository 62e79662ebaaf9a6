#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "Nimbrel/Util/Repository/PoolBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Velmora::Util {

// A pool of scene components: copies of the origin's object made under a
// parent, deactivated when returned (InactiveObject) and destroyed when
// terminated. Getting a copy does not activate it; the caller (or the copy's
// own OnGet) does. The first copies come out deactivated.
//
//   ObjectPool<Glyph> pool(glyphTemplate, poolRoot, 5);
//   engine::Ref<Glyph> glyph = pool.Get(true);
template <class T>
class ObjectPool : public PoolBase<T> {
    static_assert(std::is_base_of_v<engine::Component, T>, "ObjectPool holds scene components");

public:
    using typename PoolBase<T>::Item;
    using typename PoolBase<T>::Generator;
    using Initializer = std::function<void(T* copy)>;

    // Whether returned objects are deactivated.
    bool InactiveObject = true;

    ObjectPool(Item origin, Generator generator, int capacity)
        : PoolBase<T>(std::move(origin), std::move(generator), &ObjectPool::DestroyObject, capacity) {}
    // Copies are made under initParent and named like the origin's object.
    ObjectPool(Item origin, engine::Ref<engine::Transform> initParent, int capacity)
        : ObjectPool(std::move(origin), std::move(initParent), Initializer{}, capacity) {}
    // The same; `initializer` then gets each new copy.
    ObjectPool(Item origin, engine::Ref<engine::Transform> initParent, Initializer initializer, int capacity)
        : PoolBase<T>(std::move(origin), CopyUnder(std::move(initParent), std::move(initializer)),
                      &ObjectPool::DestroyObject, capacity) {}

    // The terminator: destroys the object's scene object if it still exists.
    static void DestroyObject(const Item& item) {
        if (T* object = item.get()) engine::Object::Destroy(object->gameObject());
    }

protected:
    void OnReturn(const Item& item) override {
        if (T* object = item.get(); object != nullptr && InactiveObject) object->gameObject()->SetActive(false);
    }

private:
    static Generator CopyUnder(engine::Ref<engine::Transform> parent, Initializer initializer) {
        return [parent = std::move(parent), initializer = std::move(initializer)](const Item& origin) -> Item {
            T* source = origin.get();
            if (source == nullptr) return Item{};
            T* copy = engine::Object::Instantiate(source, parent.get());
            if (copy == nullptr) return Item{};
            copy->gameObject()->SetName(source->gameObject()->name());
            if (initializer) initializer(copy);
            return Item(copy);
        };
    }
};

}  // namespace Velmora::Util
