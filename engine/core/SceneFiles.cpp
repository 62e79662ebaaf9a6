/*
 * Joins the scene manager to JSON files on disk. Install reads and checks the whole build list,
 * then registers it together with a loader that opens a scene's file when that scene is loaded.
 * Nothing is registered unless every entry passes, and scene files themselves aren't opened until
 * they are needed.
 */
#include "engine/core/SceneFiles.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// A plain file name: no folders, no control characters (a NUL would cut the name short).
bool SafeSceneName(const std::string& name) {
    for (const char c : name) {
        // Compared as unsigned, because where char is signed the bytes of a UTF-8 name above 0x7f
        // are negative and would count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\') return false;
    }
    return !name.empty() && name != "." && name != "..";
}
}  // namespace

bool SceneFiles::Install() {
    fs::path dir = Resources::Root() / "scenes";
    fs::path buildFile = dir / "build.json";
    nlohmann::json doc;
    std::string error;
    if (!JsonFile::Read(buildFile, doc, error)) {
        Debug::LogError("Scene build list: " + error);
        return false;
    }
    std::vector<std::string> names;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Debug::LogError("Scene build list: " + JsonFile::Message(buildFile.string(), "", "expected {\"scenes\": [names]}"));
        return false;
    }
    const auto& list = doc["scenes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || !SafeSceneName(list[i].get<std::string>())) {
            const std::string shown = list[i].is_string() ? "\"" + JsonFile::Printable(list[i].get<std::string>()) + "\""
                                                          : list[i].type_name();
            Debug::LogError("Scene build list: " +
                            JsonFile::Message(buildFile.string(), JsonFile::Child("/scenes", i),
                                              "expected a scene file name without folders or control characters, got " +
                                                  shown));
            return false;
        }
        names.push_back(list[i].get<std::string>());
    }
    SceneManager::SetBuildList(names);
    // Captures the folder by value, since the loader outlives this call. The build list is read at
    // load time, so buildIndex must be valid then; SceneStore::RequestLoad refuses indices out of
    // range.
    SceneManager::SetLoader([dir](Scene scene, int buildIndex, std::string& err) {
        fs::path file = dir / (SceneManager::buildList()[static_cast<std::size_t>(buildIndex)] + ".json");
        nlohmann::json sceneDoc;
        if (!JsonFile::Read(file, sceneDoc, err)) return false;
        DocumentContext context;
        context.file = file.string();
        std::vector<GameObject*> roots;
        (void)scene;
        // The scene argument isn't needed: new objects go to the creation scene, which
        // SceneStore::Load sets to this scene around the loader call. The local roots list is
        // dropped, as the objects don't depend on it.
        return SceneDocument::Create(sceneDoc, context, roots, err);
    });
    return true;
}

}  // namespace engine
