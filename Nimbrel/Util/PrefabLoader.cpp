/*
 * Resolves a component template from its type and id. A request looks in the per-type cache first,
 * then builds a path from the format registered for that type, loads the object and picks the
 * component from it. Formats must therefore be registered through AddResourcePathes before the
 * first GetPrefab for a type.
 */
#include "Nimbrel/Util/PrefabLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace Velmora::Util {

PrefabLoader& PrefabLoader::Instance() {
    static PrefabLoader instance;
    return instance;
}

void PrefabLoader::AddResourcePathes(const std::vector<std::type_index>& types,
                                     const std::vector<std::string>& pathFormats) {
    if (types.empty() || pathFormats.empty() || types.size() != pathFormats.size()) {
        engine::Debug::LogError("[PrefabLoader.AddResourcePathes] 매개변수가 정상적이지 않습니다.");
        return;
    }
    // A type listed twice keeps its last format. Templates already held stay as they are; a new
    // format only affects later loads.
    for (std::size_t i = 0; i < types.size(); ++i) _resourcePathSet.insert_or_assign(types[i], pathFormats[i]);
}

std::string PrefabLoader::FormatPath(const std::string& format, int id) {
    static const std::string token = "{0}";
    const std::string idText = std::to_string(id);
    std::string path;
    std::size_t from = 0;
    // "UI/Card_{0}" with id 7: the text before the token and "7" are appended, giving "UI/Card_7".
    // The search resumes after the token, and a format without one is copied whole below.
    for (std::size_t at = format.find(token); at != std::string::npos; at = format.find(token, from)) {
        path.append(format, from, at - from).append(idText);
        from = at + token.size();
    }
    path.append(format, from, std::string::npos);
    return path;
}

engine::Component* PrefabLoader::GetPrefab(std::type_index type, int id,
                                           engine::Component* (*pick)(engine::GameObject*)) {
    auto& prefabs = _resourceSetSet[type];
    if (auto it = prefabs.find(id); it != prefabs.end()) {
        if (engine::Component* prefab = it->second.get()) return prefab;
        // The dead entry has to go, because emplace below would not overwrite it.
        prefabs.erase(it);
    }
    auto format = _resourcePathSet.find(type);
    if (format == _resourcePathSet.end()) {
        engine::Debug::LogError("[PrefabLoader.GetPrefab] pathFormat 이 지정되지 않은 리소스를 로드하려 합니다. type: " +
                                TypeNameUtil::ShortName(type));
        return nullptr;
    }
    const std::string path = FormatPath(format->second, id);
    engine::GameObject* prefabObject = engine::Resources::LoadTemplate(path);
    // pick carries the GetComponent call for T, which lets this function work without knowing the
    // type.
    engine::Component* prefab = prefabObject != nullptr ? pick(prefabObject) : nullptr;
    if (prefab == nullptr) {
        engine::Debug::LogError("[PrefabLoader.GetPrefab] 프리팹 로드에 실패했습니다. type: " +
                                TypeNameUtil::ShortName(type) + ",  path: " + path);
        return nullptr;
    }
    prefabs.emplace(id, engine::Ref<engine::Component>(prefab));
    return prefab;
}

}  // namespace Velmora::Util
