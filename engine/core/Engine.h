#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/CoroutineRunner.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Transform;

// The clocks of the running engine. Times are kept as whole nanoseconds so
// that sums of frame times are exact (ten frames of 0.1 s make 1 s).
struct TimeState {
    int frameCount = 0;
    std::int64_t timeNs = 0;
    std::int64_t unscaledTimeNs = 0;
    std::int64_t fixedTimeNs = 0;
    std::int64_t fixedUnscaledTimeNs = 0;
    std::int64_t deltaNs = 0;
    std::int64_t unscaledDeltaNs = 0;
    std::int64_t fixedDeltaNs = 20'000'000;
    std::int64_t simulatedRealtimeNs = 0;
    std::int64_t levelLoadTimeNs = 0;  // scaled time when the last single-mode load finished
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
    std::function<double()> realtimeClock;
    double realtimeOrigin = 0.0;
};

// Nanoseconds of a duration given in float seconds, taken as the decimal the
// float prints as (0.2f is 0.2 s), so float delays line up with frame sums.
std::int64_t SecondsToNs(float seconds);
std::int64_t SecondsToNs(double seconds);

// The engine: owns every game object, runs the frame loop and holds the
// clocks, routines, delayed calls, scenes and systems. One engine is current
// at a time; the static APIs (Time, SceneManager, Object::Destroy ...) use it.
class Engine {
public:
    struct Options {
        // Real time from the machine's steady clock instead of the simulated one.
        bool wallClock = false;
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame: input, fixed steps, Start, Update, routines, systems,
    // LateUpdate, render, end-of-frame waits, destroys and a requested scene load.
    void Tick(double deltaSeconds);

    // Systems.
    template <class T>
    T& GetSystem() {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        if (it != systemsByType_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AddSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Adds a system that every engine creates at the end of its construction
    // (in the order added). Called from a static initialiser of the system's
    // own folder, so that core names none of them; returns true.
    using SystemStarter = void (*)(Engine& engine);
    static bool AddStartupSystem(SystemStarter start);

    // Objects.
    GameObject* CreateGameObject(std::string name);
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    // Every live game object in creation order.
    std::vector<GameObject*> AllGameObjects() const;
    std::size_t GameObjectCount() const { return liveObjects_; }
    std::size_t BehaviourCount() const { return liveBehaviours_; }

    // While a batch is open, new or activated behaviours get Awake/OnEnable
    // only when the outermost batch closes (scene loading, instantiation).
    void BeginActivationBatch();
    void EndActivationBatch();

    // Internal services.
    CoroutineRunner& coroutines() { return coroutines_; }
    InvokeScheduler& invokes() { return invokes_; }
    struct TimeState& clock() { return time_; }
    double RealtimeNow() const;

    // Called by game objects and components.
    void OnComponentAdded(Component& component);
    void RefreshBehaviour(Behaviour& behaviour);
    void AddRoot(Transform* root);
    void RemoveRoot(Transform* root);
    int RootSiblingIndex(const Transform* root) const;
    void SetRootSiblingIndex(Transform* root, int index);
    void MoveToScene(GameObject& root, int sceneHandle);

    // Scenes (SceneManager forwards here).
    struct SceneData {
        std::string name;
        std::string path;
        int buildIndex = -1;
        bool loaded = true;
        std::vector<Transform*> roots;
    };
    const SceneData* FindScene(int handle) const;
    int CreateScene(std::string name, int buildIndex);
    int ActiveSceneHandle() const { return activeScene_; }
    bool SetActiveScene(int handle);
    const std::vector<int>& SceneOrder() const { return sceneOrder_; }
    int PersistentSceneHandle() const { return persistentScene_; }
    // Loaded templates live here: out of play, never awake.
    int TemplateSceneHandle() const { return templateScene_; }
    // Scene new objects go to (0: the active scene); returns the previous one.
    int SetCreationScene(int handle);
    void RequestLoad(int buildIndex, LoadSceneMode mode);
    void RequestUnload(int handle);
    std::vector<std::string>& BuildList() { return buildList_; }
    SceneManager::Loader& Loader() { return loader_; }
    Event<Scene, LoadSceneMode>& SceneLoadedEvent() { return sceneLoaded_; }
    Event<Scene>& SceneUnloadedEvent() { return sceneUnloaded_; }

private:
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();
    void ProcessSceneRequests();
    void DestroyNow(Object* object);
    void DestroyGameObjectNow(GameObject& go);
    void DestroyComponentNow(Component& component);
    void UnloadSceneNow(int handle);
    void RegisterBehaviour(Behaviour& b);
    void UnregisterBehaviour(Behaviour& b);
    void Compact();
    template <class F>
    void ForEachSystem(F&& f);

    Options options_;
    struct TimeState time_;
    CoroutineRunner coroutines_;
    InvokeScheduler invokes_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; freed slots are null
    std::size_t liveObjects_ = 0;
    std::vector<Behaviour*> behaviours_;                // registration order; freed slots are null
    std::size_t liveBehaviours_ = 0;
    bool needsCompact_ = false;

    struct DelayedDestroy {
        Ref<Object> object;
        std::int64_t dueNs;
    };
    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<DelayedDestroy> delayedDestroys_;

    int batchDepth_ = 0;
    std::vector<Ref<Behaviour>> batched_;
    std::vector<Ref<Behaviour>> startQueue_;

    std::map<std::type_index, EngineSystem*> systemsByType_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;  // sorted by Order()

    std::map<int, SceneData> scenes_;
    std::vector<int> sceneOrder_;  // loaded scenes, without the persistent one
    int nextSceneHandle_ = 1;
    int activeScene_ = 0;
    int creationScene_ = 0;  // scene being filled by a loader, else 0
    int persistentScene_ = 0;
    int templateScene_ = 0;
    struct LoadRequest {
        int buildIndex;
        LoadSceneMode mode;
    };
    std::vector<LoadRequest> loadRequests_;
    std::vector<int> unloadRequests_;
    std::vector<std::string> buildList_;
    SceneManager::Loader loader_;
    Event<Scene, LoadSceneMode> sceneLoaded_;
    Event<Scene> sceneUnloaded_;

};

}  // namespace engine
