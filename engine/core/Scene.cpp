/*
 * Answers questions about a scene by looking its integer handle up in the current engine's scene
 * store on every call. Nothing is cached, so once a scene is unloaded its handles stop resolving
 * and yield neutral values.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
const SceneStore::SceneData* Data(int handle) {
    return Engine::HasCurrent() ? Engine::Current().scenes().Find(handle) : nullptr;
}
// Gives name() and path() a string with static lifetime to refer to, since both return references
// even when the handle finds no scene.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
}  // namespace

bool Scene::IsValid() const { return Data(handle_) != nullptr; }
bool Scene::isLoaded() const { return Data(handle_) != nullptr; }

const std::string& Scene::name() const {
    const auto* d = Data(handle_);
    return d ? d->name : Empty();
}

int Scene::buildIndex() const {
    const auto* d = Data(handle_);
    return d ? d->buildIndex : -1;
}

const std::string& Scene::path() const {
    const auto* d = Data(handle_);
    return d ? d->path : Empty();
}

int Scene::rootCount() const {
    const auto* d = Data(handle_);
    return d ? static_cast<int>(d->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (const auto* d = Data(handle_)) {
        for (Transform* t : d->roots) out.push_back(t->gameObject());
    }
    return out;
}

}  // namespace engine
