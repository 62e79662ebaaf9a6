#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "Nimbrel/Util/TypeNameUtil.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Velmora::Util {

// Component templates by type and integer id, loaded from resource paths
// made from a per-type format ("UI/Card_{0}": every "{0}" becomes the id) and
// kept once found. A failed load stores nothing, so the next request tries again.
class PrefabLoader {
public:
    static PrefabLoader& Instance();

    // Path format per component type.
    std::map<std::type_index, std::string> _resourcePathSet;

    // Both lists non-empty and equally long, else logged and nothing changes.
    void AddResourcePathes(const std::vector<std::type_index>& types, const std::vector<std::string>& pathFormats);

    template <class T>
    T* GetPrefab(int id) {
        return static_cast<T*>(GetPrefab(std::type_index(typeid(T)), id, [](engine::GameObject* go) {
            return static_cast<engine::Component*>(go->GetComponent<T>());
        }));
    }

    template <class T>
    void ClearAllPrefabs() {
        _resourceSetSet.erase(std::type_index(typeid(T)));
    }

    // The format with every "{0}" replaced by the id; nothing else in it is read.
    static std::string FormatPath(const std::string& format, int id);

private:
    PrefabLoader() = default;

    engine::Component* GetPrefab(std::type_index type, int id, engine::Component* (*pick)(engine::GameObject*));

    // Templates live in the running engine; an entry whose template is gone counts as not loaded.
    std::map<std::type_index, std::map<int, engine::Ref<engine::Component>>> _resourceSetSet;
};

}  // namespace Velmora::Util
