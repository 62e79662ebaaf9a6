#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Engine;
class Transform;

// The scenes of an engine: their root objects in sibling order, the active
// scene, the two scenes kept out of the load cycle (objects that survive
// loads, loaded templates), and loading and unloading by build index at the
// end of a frame. SceneManager and Scene read it through Engine::scenes().
class SceneStore {
public:
    struct SceneData {
        std::string name;
        std::string path;
        int buildIndex = -1;
        std::vector<Transform*> roots;
    };

    explicit SceneStore(Engine& engine);

    const SceneData* Find(int handle) const;
    int Create(std::string name, int buildIndex);
    int ActiveHandle() const { return active_; }
    bool SetActive(int handle);
    // Loaded scenes in load order, without the persistent and template scenes.
    const std::vector<int>& Order() const { return order_; }
    int PersistentHandle() const { return persistent_; }
    // Loaded templates live here: out of play, never awake.
    int TemplateHandle() const { return template_; }
    // Scene new objects go to (0: the active scene); returns the previous one.
    int SetCreationScene(int handle);
    int CreationHandle() const { return creation_ != 0 ? creation_ : active_; }

    // Roots, by the scene their game object is in.
    void AddRoot(Transform* root);
    void RemoveRoot(Transform* root);
    int RootSiblingIndex(const Transform* root) const;
    void SetRootSiblingIndex(Transform* root, int index);

    // Loading at the end of the frame (FramePhase::SceneLoad).
    void RequestLoad(int buildIndex, LoadSceneMode mode);
    void RequestUnload(int handle);
    // Unloads, then loads what was requested; afterLoad runs once each scene is filled.
    void ProcessRequests(const std::function<void()>& afterLoad);
    bool HasRequests() const { return !unloadRequests_.empty() || !loadRequests_.empty(); }
    std::vector<std::string>& BuildList() { return buildList_; }
    SceneManager::Loader& Loader() { return loader_; }
    Event<Scene, LoadSceneMode>& LoadedEvent() { return loaded_; }
    Event<Scene>& UnloadedEvent() { return unloaded_; }

    // Destroys the roots of every scene, the persistent and template ones
    // included (engine shutdown).
    void DestroyAll();

private:
    struct LoadRequest {
        int buildIndex;
        LoadSceneMode mode;
    };

    void Load(const LoadRequest& request, const std::function<void()>& afterLoad);
    void UnloadNow(int handle);
    // Destroys the scene's roots; objects their OnDestroy puts there are taken
    // too, for at most `passes` rounds.
    void DestroyRoots(int handle, int passes);

    Engine& engine_;
    std::map<int, SceneData> scenes_;
    std::vector<int> order_;
    int nextHandle_ = 1;
    int active_ = 0;
    int creation_ = 0;  // scene being filled by a loader, else 0
    int persistent_ = 0;
    int template_ = 0;
    std::vector<LoadRequest> loadRequests_;
    std::vector<int> unloadRequests_;
    std::vector<std::string> buildList_;
    SceneManager::Loader loader_;
    Event<Scene, LoadSceneMode> loaded_;
    Event<Scene> unloaded_;
};

}  // namespace engine
