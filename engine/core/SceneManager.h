#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Scene loading by build index or name. A load requested during a frame
// happens at the end of that frame: every object not marked to survive loads
// is destroyed, then the new scene is filled by the installed loader.
class SceneManager {
public:
    // Fills `scene` with the contents of build entry `buildIndex`; returns false
    // and sets `error` when it cannot (the scene then stays empty).
    using Loader = std::function<bool(Scene scene, int buildIndex, std::string& error)>;

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene CreateScene(std::string name);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);

    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at the end of the frame.
    static void UnloadSceneAsync(Scene scene);

    // Build list: scene names by build index.
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& buildList();
    static int sceneCountInBuildSettings();
    static void SetLoader(Loader loader);

    // Raised after a scene has been loaded, with its mode.
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
};

}  // namespace engine
