#include "engine/core/SceneFiles.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
bool SafeSceneName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
}  // namespace

bool SceneFiles::Install() {
    fs::path dir = Resources::Root() / "scenes";
    fs::path buildFile = dir / "build.json";
    nlohmann::json doc;
    std::string error;
    if (!SceneDocument::ReadFile(buildFile, doc, error)) {
        Debug::LogError("Scene build list: " + error);
        return false;
    }
    std::vector<std::string> names;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Debug::LogError("Scene build list: " + buildFile.string() + ": expected {\"scenes\": [names]}");
        return false;
    }
    const auto& list = doc["scenes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || !SafeSceneName(list[i].get<std::string>())) {
            Debug::LogError("Scene build list: " + buildFile.string() + ": /scenes/" + std::to_string(i) +
                            ": expected a scene file name without folders");
            return false;
        }
        names.push_back(list[i].get<std::string>());
    }
    SceneManager::SetBuildList(names);
    SceneManager::SetLoader([dir](Scene scene, int buildIndex, std::string& err) {
        fs::path file = dir / (SceneManager::buildList()[static_cast<std::size_t>(buildIndex)] + ".json");
        nlohmann::json sceneDoc;
        if (!SceneDocument::ReadFile(file, sceneDoc, err)) return false;
        DocumentContext context;
        context.file = file.string();
        std::vector<GameObject*> roots;
        (void)scene;
        return SceneDocument::Create(sceneDoc, context, roots, err);
    });
    return true;
}

}  // namespace engine
