#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Nimbrel/Util/Repository/ResourceHandle.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace Velmora::Util {

// A cache of resources loaded by path under an optional base path. Entries are
// kept under the short path. A cached resource that no longer exists is loaded
// again. Removing an asset drops this cache's hold on it: it is freed only
// when nobody else holds it.
template <class T>
class CachedAsset {
public:
    using Handle = typename ResourceHandle<T>::Handle;

    // False for templates (scene objects and components), which are not unloaded.
    static constexpr bool isUnloadable = ResourceHandle<T>::IsUnloadable;

    CachedAsset() = default;
    explicit CachedAsset(std::string pathBase) : _pathBase(std::move(pathBase)) {}

    const std::string& PathBase() const { return _pathBase; }

    bool IsCached(const std::string& path) const { return _assets.count(path) != 0; }

    Handle Get(const std::string& path) {
        if (path.empty()) {
            engine::Debug::LogError("Get : " + path + "가 Empty 입니다.");
            return Handle{};
        }
        if (auto it = _assets.find(path); it != _assets.end() && ResourceHandle<T>::Exists(it->second)) {
            return it->second;
        }
        const std::string loadPath = LoadPath(path);
        Handle loaded = ResourceHandle<T>::Load(loadPath);
        if (!ResourceHandle<T>::Exists(loaded)) {
            engine::Debug::LogError("Get : " + loadPath + "는 존재하지 않는 Asset 입니다.");
            _assets.erase(path);
            return Handle{};
        }
        _assets.insert_or_assign(path, loaded);
        return loaded;
    }

    void Caching(const std::string& path) { Get(path); }
    void Caching(const std::vector<std::string>* paths) {
        if (paths == nullptr) {
            engine::Debug::LogError("Caching : paths가 null 입니다.");
            return;
        }
        for (const std::string& path : *paths) Get(path);
    }

    bool Remove(const std::string& path) {
        if (path.empty()) {
            engine::Debug::LogWarning("Remove : path가 Empty 입니다.");
            return false;
        }
        const bool removed = _assets.erase(path) != 0;
        if (removed && isUnloadable) engine::Resources::UnloadUnusedAssets();
        return removed;
    }

    void Clear() {
        _assets.clear();
        engine::Resources::UnloadUnusedAssets();
    }

private:
    std::string LoadPath(const std::string& path) const {
        if (_pathBase.empty()) return path;
        if (_pathBase.back() == '/') return _pathBase + path;
        return _pathBase + "/" + path;
    }

    std::unordered_map<std::string, Handle> _assets;
    std::string _pathBase;
};

}  // namespace Velmora::Util
