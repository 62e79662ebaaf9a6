/*
 * A static front for the current engine's scene store: calls are forwarded to
 * Engine::Current().scenes() and handles are wrapped as Scene values. It keeps no state of its
 * own, so an engine must be current for each call.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

Scene SceneManager::GetActiveScene() { return Scene(Engine::Current().scenes().ActiveHandle()); }

bool SceneManager::SetActiveScene(Scene scene) { return Engine::Current().scenes().SetActive(scene.handle()); }

// The -1 marks a scene that has no entry in the build list; it also leaves the scene's path empty.
Scene SceneManager::CreateScene(std::string name) { return Scene(Engine::Current().scenes().Create(std::move(name), -1)); }

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes().Order().size()); }

Scene SceneManager::GetSceneAt(int index) {
    const auto& order = Engine::Current().scenes().Order();
    // A default Scene has handle 0. The store numbers its scenes from 1, so this result never
    // resolves and IsValid() is false.
    if (index < 0 || index >= static_cast<int>(order.size())) return Scene();
    return Scene(order[static_cast<std::size_t>(index)]);
}

// Searches in load order, so the first of several scenes with the same name wins. The persistent
// and template scenes aren't in that order and can't be found this way.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (int h : Engine::Current().scenes().Order()) {
        if (Scene(h).name() == name) return Scene(h);
    }
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (int h : Engine::Current().scenes().Order()) {
        if (Scene(h).buildIndex() == buildIndex) return Scene(h);
    }
    return Scene();
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { Engine::Current().scenes().RequestLoad(buildIndex, mode); }

// Turns the name into a build index right away and queues that. The match is exact, and for a name
// listed twice the lower index is used. An unknown name is logged and nothing is queued.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const auto& list = Engine::Current().scenes().BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) {
            LoadScene(static_cast<int>(i), mode);
            return;
        }
    }
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list.");
}

void SceneManager::UnloadSceneAsync(Scene scene) { Engine::Current().scenes().RequestUnload(scene.handle()); }

void SceneManager::SetBuildList(std::vector<std::string> names) { Engine::Current().scenes().BuildList() = std::move(names); }

const std::vector<std::string>& SceneManager::buildList() { return Engine::Current().scenes().BuildList(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().scenes().BuildList().size()); }

void SceneManager::SetLoader(Loader loader) { Engine::Current().scenes().Loader() = std::move(loader); }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().scenes().LoadedEvent(); }

Event<Scene>& SceneManager::sceneUnloaded() { return Engine::Current().scenes().UnloadedEvent(); }

}  // namespace engine
