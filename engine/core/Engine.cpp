#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/FloatDecimal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

Engine* g_current = nullptr;

template <class F>
void SafeCall(F&& f) {
    try {
        f();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

std::int64_t ToNs(double seconds) { return std::llround(seconds * 1e9); }

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::vector<Engine::SystemStarter>& StartupSystems() {
    static std::vector<Engine::SystemStarter> starters;
    return starters;
}

}  // namespace

std::int64_t SecondsToNs(double seconds) {
    if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 4 : 0;
    return std::llround(seconds * 1e9);
}

std::int64_t SecondsToNs(float seconds) {
    if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 4 : 0;
    return SecondsToNs(DecimalValue(seconds));
}

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : options_(options), coroutines_(*this), invokes_(*this) {
    if (g_current != nullptr) throw std::logic_error("Engine: only one engine can exist at a time");
    g_current = this;
    persistentScene_ = CreateScene("DontDestroyOnLoad", -1);
    templateScene_ = CreateScene("Templates", -1);
    sceneOrder_.clear();
    activeScene_ = CreateScene("Untitled", -1);
    if (options_.wallClock) {
        time_.realtimeClock = SteadySeconds;
        time_.realtimeOrigin = SteadySeconds();
    }
    for (SystemStarter start : StartupSystems()) start(*this);
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still use systems), then systems.
    for (int pass = 0; pass < 8 && liveObjects_ > 0; ++pass) {
        std::vector<int> handles = sceneOrder_;
        handles.push_back(persistentScene_);
        handles.push_back(templateScene_);
        for (int h : handles) {
            auto it = scenes_.find(h);
            if (it == scenes_.end()) continue;
            std::vector<Transform*> roots = it->second.roots;
            for (Transform* r : roots) DestroyGameObjectNow(*r->gameObject());
        }
    }
    pendingDestroys_.clear();
    delayedDestroys_.clear();
    startQueue_.clear();
    batched_.clear();
    systems_.clear();
    systemsByType_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (g_current == nullptr) throw std::logic_error("Engine: no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

double Engine::RealtimeNow() const {
    if (time_.realtimeClock) return time_.realtimeClock() - time_.realtimeOrigin;
    return static_cast<double>(time_.simulatedRealtimeNs) / 1e9;
}

// ---- frame loop ----

void Engine::Tick(double deltaSeconds) {
    if (!(deltaSeconds >= 0.0) || !std::isfinite(deltaSeconds)) deltaSeconds = 0.0;
    TimeState& t = time_;
    ++t.frameCount;
    std::int64_t raw = ToNs(deltaSeconds);
    t.simulatedRealtimeNs += raw;
    std::int64_t unscaled = std::min(raw, ToNs(t.maximumDeltaTime));
    std::int64_t scaled = std::llround(static_cast<double>(unscaled) * static_cast<double>(t.timeScale));
    t.unscaledDeltaNs = unscaled;
    t.deltaNs = scaled;
    t.unscaledTimeNs += unscaled;
    t.timeNs += scaled;

    ForEachSystem([](EngineSystem& s) { s.OnFrameStart(); });
    RunFixedSteps();
    RunStarts();
    RunUpdates();
    invokes_.Run();
    coroutines_.ResumeFrame();
    ForEachSystem([](EngineSystem& s) { s.OnAfterRoutines(); });
    RunLateUpdates();
    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    coroutines_.ResumeEndOfFrame();
    ForEachSystem([](EngineSystem& s) { s.OnEndOfFrame(); });
    ProcessDestroys();
    ProcessSceneRequests();
    coroutines_.Compact();
    Compact();
}

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    if (t.fixedDeltaNs <= 0) return;
    // Catch-up is bounded: at most the clamped frame time's worth of steps.
    const double scale = std::max(1.0, static_cast<double>(t.timeScale));
    const std::int64_t maxSteps =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(
                                      static_cast<double>(ToNs(t.maximumDeltaTime)) * scale /
                                      static_cast<double>(t.fixedDeltaNs))));
    std::int64_t steps = 0;
    while (t.fixedTimeNs + t.fixedDeltaNs <= t.timeNs) {
        if (steps++ >= maxSteps) {
            // Drop the backlog rather than spiral.
            t.fixedTimeNs = t.timeNs - (t.timeNs - t.fixedTimeNs) % t.fixedDeltaNs;
            break;
        }
        t.fixedTimeNs += t.fixedDeltaNs;
        t.fixedUnscaledTimeNs = t.unscaledTimeNs;
        t.inFixedStep = true;
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours_[i];
            if (b != nullptr && b->started_ && b->enableCalled_) SafeCall([b] { b->FixedUpdate(); });
        }
        ForEachSystem([](EngineSystem& s) { s.OnFixedStep(); });
        coroutines_.ResumeFixedUpdate();
        t.inFixedStep = false;
    }
}

void Engine::RunStarts() {
    // Behaviours enabled by a Start run their Start in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (b == nullptr) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        SafeCall([b] { b->Start(); });
    }
    startQueue_.clear();
}

void Engine::RunUpdates() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->started_ && b->enableCalled_) SafeCall([b] { b->Update(); });
    }
}

void Engine::RunLateUpdates() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->started_ && b->enableCalled_) SafeCall([b] { b->LateUpdate(); });
    }
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    if (systems_.empty()) return;
    std::vector<EngineSystem*> snapshot;
    snapshot.reserve(systems_.size());
    for (auto& s : systems_) snapshot.push_back(s.get());
    for (EngineSystem* s : snapshot) SafeCall([&] { f(*s); });
}

bool Engine::AddStartupSystem(SystemStarter start) {
    StartupSystems().push_back(start);
    return true;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    auto pos = std::upper_bound(systems_.begin(), systems_.end(), raw->Order(),
                                [](int order, const std::unique_ptr<EngineSystem>& s) { return order < s->Order(); });
    systems_.insert(pos, std::move(system));
    systemsByType_[type] = raw;
}

// ---- objects ----

GameObject* Engine::CreateGameObject(std::string name) {
    int scene = creationScene_ != 0 ? creationScene_ : activeScene_;
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), scene));
    GameObject* raw = go.get();
    raw->isTemplate_ = scene == templateScene_;
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(go));
    ++liveObjects_;
    AddRoot(raw->transform_);
    return raw;
}

std::vector<GameObject*> Engine::AllGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(liveObjects_);
    for (const auto& go : objects_) {
        if (go && !go->isTemplate_) out.push_back(go.get());
    }
    return out;
}

void Engine::RegisterBehaviour(Behaviour& b) {
    b.slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(&b);
    ++liveBehaviours_;
}

void Engine::UnregisterBehaviour(Behaviour& b) {
    if (b.slot_ < 0) return;
    behaviours_[static_cast<std::size_t>(b.slot_)] = nullptr;
    b.slot_ = -1;
    --liveBehaviours_;
    needsCompact_ = true;
}

void Engine::OnComponentAdded(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        RegisterBehaviour(*b);
        RefreshBehaviour(*b);
    }
}

void Engine::BeginActivationBatch() { ++batchDepth_; }

void Engine::EndActivationBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Behaviour>> list = std::move(batched_);
    batched_.clear();
    for (auto& r : list) {
        if (Behaviour* b = r.get()) RefreshBehaviour(*b);
    }
}

void Engine::RefreshBehaviour(Behaviour& b) {
    if (b.slot_ < 0) return;  // being removed
    if (batchDepth_ > 0) {
        batched_.emplace_back(&b);
        return;
    }
    GameObject* go = b.gameObject();
    if (go->isTemplate_) return;
    if (go->activeInHierarchy_ && !go->destroying_ && !b.awoken_) {
        b.awoken_ = true;
        SafeCall([&b] { b.Awake(); });
    }
    // Awake may have changed anything.
    if (b.slot_ < 0) return;
    const bool want = go->activeInHierarchy_ && !go->destroying_ && b.enabled_;
    if (want && !b.enableCalled_) {
        b.enableCalled_ = true;
        SafeCall([&b] { b.OnEnable(); });
        if (!b.started_ && !b.startQueued_ && b.slot_ >= 0) {
            b.startQueued_ = true;
            startQueue_.emplace_back(&b);
        }
    } else if (!want && b.enableCalled_) {
        b.enableCalled_ = false;
        SafeCall([&b] { b.OnDisable(); });
    }
    if (!go->activeInHierarchy_ || go->destroying_) coroutines_.StopAll(b);
}

void Engine::Destroy(Object* object, float delay) {
    if (object == nullptr) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(object), time_.timeNs + SecondsToNs(delay)});
        return;
    }
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingDestroys_.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    object->destroyPending_ = true;
    DestroyNow(object);
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    }
}

void Engine::DestroyGameObjectNow(GameObject& root) {
    if (root.destroying_) return;
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        tree.push_back(go);
        const auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (GameObject* go : tree) {
        go->destroying_ = true;
        go->destroyPending_ = true;
    }
    auto forBehaviours = [&](auto&& f) {
        for (GameObject* go : tree) {
            for (std::size_t i = 0; i < go->components_.size(); ++i) {
                if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) f(*b);
            }
        }
    };
    forBehaviours([&](Behaviour& b) {
        if (b.enableCalled_) {
            b.enableCalled_ = false;
            SafeCall([&b] { b.OnDisable(); });
        }
        coroutines_.StopAll(b);
        invokes_.Cancel(b);
    });
    forBehaviours([&](Behaviour& b) {
        if (b.awoken_) SafeCall([&b] { b.OnDestroy(); });
    });
    forBehaviours([&](Behaviour& b) {
        coroutines_.StopAll(b);
        invokes_.Cancel(b);
        UnregisterBehaviour(b);
    });

    Transform* tr = root.transform_;
    if (tr->parent_ != nullptr) {
        tr->DetachFromParent();
    } else {
        RemoveRoot(tr);
    }
    // Children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        objects_[go->slot_].reset();
        --liveObjects_;
    }
    needsCompact_ = true;
}

void Engine::DestroyComponentNow(Component& component) {
    GameObject* go = component.gameObject();
    if (go == nullptr || go->destroying_) return;
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Debug::LogError("Can't destroy Transform component of '" + go->name() +
                        "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
        component.destroyPending_ = false;
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (b->slot_ < 0) return;
        if (b->enableCalled_) {
            b->enableCalled_ = false;
            SafeCall([b] { b->OnDisable(); });
        }
        coroutines_.StopAll(*b);
        invokes_.Cancel(*b);
        if (b->awoken_) SafeCall([b] { b->OnDestroy(); });
        coroutines_.StopAll(*b);
        invokes_.Cancel(*b);
        UnregisterBehaviour(*b);
    }
    std::unique_ptr<Component> owned = go->RemoveComponent(&component);
}

void Engine::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        for (auto& d : delayedDestroys_) {
            if (Object* o = d.object.get(); o != nullptr && d.dueNs <= time_.timeNs) {
                d.object.Reset();
                Destroy(o, 0.0f);
            }
        }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    }
    // OnDestroy may destroy more; a bounded number of rounds.
    for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
        std::vector<Ref<Object>> list = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& r : list) {
            if (Object* o = r.get()) DestroyNow(o);
        }
    }
}

void Engine::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (go == nullptr) return;
    if (go->transform_->parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    MoveToScene(*go, persistentScene_);
}

void Engine::MoveToScene(GameObject& root, int sceneHandle) {
    if (root.sceneHandle_ == sceneHandle) return;
    RemoveRoot(root.transform_);
    root.SetSceneRecursive(sceneHandle);
    AddRoot(root.transform_);
}

void Engine::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->slot_ = w;
        ++w;
    }
    objects_.resize(w);
    w = 0;
    for (std::size_t r = 0; r < behaviours_.size(); ++r) {
        Behaviour* b = behaviours_[r];
        if (b == nullptr) continue;
        behaviours_[w] = b;
        b->slot_ = static_cast<int>(w);
        ++w;
    }
    behaviours_.resize(w);
}

// ---- roots and scenes ----

void Engine::AddRoot(Transform* root) {
    auto it = scenes_.find(root->gameObject()->sceneHandle_);
    if (it != scenes_.end()) it->second.roots.push_back(root);
}

void Engine::RemoveRoot(Transform* root) {
    auto it = scenes_.find(root->gameObject()->sceneHandle_);
    if (it == scenes_.end()) return;
    auto& roots = it->second.roots;
    auto pos = std::find(roots.begin(), roots.end(), root);
    if (pos != roots.end()) roots.erase(pos);
}

int Engine::RootSiblingIndex(const Transform* root) const {
    auto it = scenes_.find(root->gameObject()->sceneHandle_);
    if (it == scenes_.end()) return 0;
    const auto& roots = it->second.roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
}

void Engine::SetRootSiblingIndex(Transform* root, int index) {
    auto it = scenes_.find(root->gameObject()->sceneHandle_);
    if (it == scenes_.end()) return;
    auto& roots = it->second.roots;
    auto pos = std::find(roots.begin(), roots.end(), root);
    if (pos == roots.end()) return;
    roots.erase(pos);
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, root);
}

const Engine::SceneData* Engine::FindScene(int handle) const {
    auto it = scenes_.find(handle);
    return it == scenes_.end() ? nullptr : &it->second;
}

int Engine::CreateScene(std::string name, int buildIndex) {
    int handle = nextSceneHandle_++;
    SceneData data;
    data.name = std::move(name);
    data.buildIndex = buildIndex;
    data.path = buildIndex >= 0 ? "assets/scenes/" + data.name + ".json" : std::string();
    scenes_[handle] = std::move(data);
    sceneOrder_.push_back(handle);
    return handle;
}

int Engine::SetCreationScene(int handle) {
    int previous = creationScene_;
    creationScene_ = handle;
    return previous;
}

bool Engine::SetActiveScene(int handle) {
    if (handle == persistentScene_ || handle == templateScene_ || scenes_.find(handle) == scenes_.end()) return false;
    activeScene_ = handle;
    return true;
}

void Engine::RequestLoad(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list (" +
                        std::to_string(buildList_.size()) + " scenes).");
        return;
    }
    loadRequests_.push_back({buildIndex, mode});
}

void Engine::RequestUnload(int handle) { unloadRequests_.push_back(handle); }

void Engine::UnloadSceneNow(int handle) {
    if (handle == persistentScene_ || handle == templateScene_) return;
    auto it = scenes_.find(handle);
    if (it == scenes_.end()) return;
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Transform*> roots = scenes_[handle].roots;
        if (roots.empty()) break;
        for (Transform* r : roots) DestroyGameObjectNow(*r->gameObject());
    }
    scenes_.erase(handle);
    std::erase(sceneOrder_, handle);
    if (activeScene_ == handle) activeScene_ = sceneOrder_.empty() ? 0 : sceneOrder_.front();
    sceneUnloaded_.Invoke(Scene(handle));
}

void Engine::ProcessSceneRequests() {
    if (!unloadRequests_.empty()) {
        std::vector<int> list = std::move(unloadRequests_);
        unloadRequests_.clear();
        for (int h : list) UnloadSceneNow(h);
    }
    if (loadRequests_.empty()) return;
    std::vector<LoadRequest> list = std::move(loadRequests_);
    loadRequests_.clear();
    for (const LoadRequest& req : list) {
        if (req.mode == LoadSceneMode::Single) {
            std::vector<int> old = sceneOrder_;
            for (int h : old) UnloadSceneNow(h);
        }
        int handle = CreateScene(buildList_[static_cast<std::size_t>(req.buildIndex)], req.buildIndex);
        if (req.mode == LoadSceneMode::Single || activeScene_ == 0) activeScene_ = handle;
        int previousCreation = creationScene_;
        creationScene_ = handle;
        BeginActivationBatch();
        std::string error;
        bool ok = true;
        if (loader_) {
            try {
                ok = loader_(Scene(handle), req.buildIndex, error);
            } catch (const std::exception& e) {
                ok = false;
                error = e.what();
            }
        }
        creationScene_ = previousCreation;
        if (!ok) {
            // Nothing half loaded stays.
            std::vector<Transform*> roots = scenes_[handle].roots;
            for (Transform* r : roots) DestroyGameObjectNow(*r->gameObject());
            Debug::LogError("Scene '" + scenes_[handle].name + "' (build index " + std::to_string(req.buildIndex) +
                            ") could not be loaded: " + error);
        }
        EndActivationBatch();
        if (req.mode == LoadSceneMode::Single) {
            time_.levelLoadTimeNs = time_.timeNs;
            // Assets only the old scenes used would otherwise stay cached for the whole process.
            Resources::UnloadUnusedAssets();
        }
        ForEachSystem([](EngineSystem& s) { s.OnSceneLoaded(); });
        sceneLoaded_.Invoke(Scene(handle), req.mode);
    }
}

}  // namespace engine
