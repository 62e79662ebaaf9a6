/*
 * Owns the scene records and carries out loading and unloading. Requests are only queued;
 * ProcessRequests later handles unloads first, then loads. A load creates a record, makes it the
 * creation scene while the loader fills it, and keeps an activation batch open until the loader
 * has finished or its leftovers are destroyed. Root lists hold plain pointers, kept up to date
 * through AddRoot and RemoveRoot.
 */
#include "engine/core/SceneStore.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace engine {

SceneStore::SceneStore(Engine& engine) : engine_(engine) {
    // Create appends each handle to order_, so clearing it afterwards takes the two special scenes
    // out of the load order. They get handles 1 and 2, and "Untitled" gets 3 and is the first one
    // listed.
    persistent_ = Create("DontDestroyOnLoad", -1);
    template_ = Create("Templates", -1);
    order_.clear();
    active_ = Create("Untitled", -1);
}

const SceneStore::SceneData* SceneStore::Find(int handle) const {
    auto it = scenes_.find(handle);
    return it == scenes_.end() ? nullptr : &it->second;
}

int SceneStore::Create(std::string name, int buildIndex) {
    int handle = nextHandle_++;
    SceneData data;
    data.name = std::move(name);
    data.buildIndex = buildIndex;
    data.path = buildIndex >= 0 ? "assets/scenes/" + data.name + ".json" : std::string();
    scenes_[handle] = std::move(data);
    order_.push_back(handle);
    return handle;
}

bool SceneStore::SetActive(int handle) {
    if (handle == persistent_ || handle == template_ || scenes_.find(handle) == scenes_.end()) return false;
    active_ = handle;
    return true;
}

int SceneStore::SetCreationScene(int handle) {
    int previous = creation_;
    creation_ = handle;
    return previous;
}

// ---- roots ----

void SceneStore::AddRoot(Transform* root) {
    // The list is chosen by the scene the game object reports at this moment, so a root that
    // changes scene must be removed before the change and added after it.
    auto it = scenes_.find(root->gameObject()->scene().handle());
    if (it != scenes_.end()) it->second.roots.push_back(root);
}

void SceneStore::RemoveRoot(Transform* root) {
    auto it = scenes_.find(root->gameObject()->scene().handle());
    if (it == scenes_.end()) return;
    auto& roots = it->second.roots;
    auto pos = std::find(roots.begin(), roots.end(), root);
    if (pos != roots.end()) roots.erase(pos);
}

int SceneStore::RootSiblingIndex(const Transform* root) const {
    auto it = scenes_.find(root->gameObject()->scene().handle());
    if (it == scenes_.end()) return 0;
    const auto& roots = it->second.roots;
    // A transform that isn't in the list gives the number of roots, since find returns end().
    return static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
}

void SceneStore::SetRootSiblingIndex(Transform* root, int index) {
    auto it = scenes_.find(root->gameObject()->scene().handle());
    if (it == scenes_.end()) return;
    auto& roots = it->second.roots;
    auto pos = std::find(roots.begin(), roots.end(), root);
    if (pos == roots.end()) return;
    roots.erase(pos);
    // Clamped after the erase, when the list is one shorter. With three roots, two remain, so
    // index 5 becomes 2 and the root goes last, while -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, root);
}

// Each pass works on a snapshot of the roots, so roots added by an OnDestroy wait for the next
// pass. It stops early once the scene has no roots left.
void SceneStore::DestroyRoots(int handle, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        auto it = scenes_.find(handle);
        if (it == scenes_.end() || it->second.roots.empty()) return;
        // By reference: an OnDestroy may destroy another root first.
        std::vector<Ref<GameObject>> roots;
        roots.reserve(it->second.roots.size());
        for (Transform* r : it->second.roots) roots.emplace_back(r->gameObject());
        for (auto& r : roots) {
            if (GameObject* go = r.get()) engine_.objects().DestroyTree(*go);
        }
    }
}

void SceneStore::DestroyAll() {
    // The limit lets shutdown finish even if destroying objects keeps creating new ones. The
    // handles are collected again in each round, so a scene created during the last round is
    // included.
    for (int pass = 0; pass < 8 && engine_.objects().count() > 0; ++pass) {
        std::vector<int> handles = order_;
        handles.push_back(persistent_);
        handles.push_back(template_);
        for (int h : handles) DestroyRoots(h, 1);
    }
}

// ---- loading ----

void SceneStore::RequestLoad(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list (" +
                        std::to_string(buildList_.size()) + " scenes).");
        return;
    }
    loadRequests_.push_back({buildIndex, mode});
}

void SceneStore::RequestUnload(int handle) { unloadRequests_.push_back(handle); }

void SceneStore::UnloadNow(int handle) {
    // Requests aren't checked when queued, so this is where bad ones drop out. A handle requested
    // twice is gone the second time and raises no second event.
    if (handle == persistent_ || handle == template_) return;
    if (scenes_.find(handle) == scenes_.end()) return;
    DestroyRoots(handle, 8);
    scenes_.erase(handle);
    std::erase(order_, handle);
    // Falls back to the oldest remaining scene, or to 0 when none is left; Load takes 0 as a sign
    // to make the new scene active even in additive mode.
    if (active_ == handle) active_ = order_.empty() ? 0 : order_.front();
    unloaded_.Invoke(Scene(handle));
}

void SceneStore::ProcessRequests(const std::function<void()>& afterLoad) {
    if (!unloadRequests_.empty()) {
        // Moved into a local list first, so a request made by a handler during this loop lands in
        // the emptied member and isn't added to the vector being walked.
        std::vector<int> list = std::move(unloadRequests_);
        unloadRequests_.clear();
        for (int h : list) UnloadNow(h);
    }
    if (loadRequests_.empty()) return;
    std::vector<LoadRequest> list = std::move(loadRequests_);
    loadRequests_.clear();
    for (const LoadRequest& req : list) Load(req, afterLoad);
}

void SceneStore::Load(const LoadRequest& req, const std::function<void()>& afterLoad) {
    if (req.mode == LoadSceneMode::Single) {
        // A copy, because UnloadNow erases handles from order_ while this loop runs.
        std::vector<int> old = order_;
        for (int h : old) UnloadNow(h);
    }
    const int handle = Create(buildList_[static_cast<std::size_t>(req.buildIndex)], req.buildIndex);
    if (req.mode == LoadSceneMode::Single || active_ == 0) active_ = handle;
    const int previousCreation = creation_;
    creation_ = handle;
    Lifecycle& lifecycle = engine_.lifecycle();
    lifecycle.BeginActivationBatch();
    std::string error;
    bool ok = true;
    if (loader_) {
        // An exception counts as a failed load, so the creation scene is still restored and the
        // activation batch still closed below.
        try {
            ok = loader_(Scene(handle), req.buildIndex, error);
        } catch (const std::exception& e) {
            ok = false;
            error = e.what();
        }
    }
    creation_ = previousCreation;
    if (!ok) {
        // Nothing half loaded stays.
        DestroyRoots(handle, 1);
        Debug::LogError("Scene '" + scenes_[handle].name + "' (build index " + std::to_string(req.buildIndex) +
                        ") could not be loaded: " + error);
    }
    // Closed only after a failed load's roots have been destroyed, so those objects are gone
    // before the batch can activate them.
    lifecycle.EndActivationBatch();
    if (req.mode == LoadSceneMode::Single) {
        TimeState& clock = engine_.clock();
        clock.levelLoadTimeNs = clock.timeNs;
        // Assets only the old scenes used would otherwise stay cached for the whole process.
        Resources::UnloadUnusedAssets();
    }
    // Reached after a failed load as well; the scene record still exists then. The batch is
    // already closed, so handlers of the event run after activation.
    afterLoad();
    loaded_.Invoke(Scene(handle), req.mode);
}

}  // namespace engine
