#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "Nimbrel/Util/Repository/ResourceHandle.h"
#include "engine/core/Debug.h"

namespace Velmora::Util {

// A process-wide cache of resources loaded by path, one cache per resource
// type. Failed loads are not cached; a cached template that no longer exists
// (its engine was replaced) is loaded again.
//
//   auto flag = SimpleResourcePool<engine::Sprite>::GetResource("CountryFlag/CountryFlag3");
template <class T>
class SimpleResourcePool {
public:
    using Handle = typename ResourceHandle<T>::Handle;

    static Handle GetResource(const std::string& resourcePath) {
        SimpleResourcePool& pool = Instance();
        if (auto it = pool._resources.find(resourcePath);
            it != pool._resources.end() && ResourceHandle<T>::Exists(it->second)) {
            return it->second;
        }
        Handle loaded = ResourceHandle<T>::Load(resourcePath);
        if (!ResourceHandle<T>::Exists(loaded)) {
            engine::Debug::LogError("[SimpleResourcePool<" + ShortTypeName(typeid(T)) +
                                    ">.GetResource] 해당 경로의 리소스를 로드하지 못했습니다. path: " + resourcePath);
            return Handle{};
        }
        pool._resources.insert_or_assign(resourcePath, loaded);
        return loaded;
    }

private:
    SimpleResourcePool() = default;
    static SimpleResourcePool& Instance() {
        static SimpleResourcePool instance;
        return instance;
    }

    std::unordered_map<std::string, Handle> _resources;
};

}  // namespace Velmora::Util
