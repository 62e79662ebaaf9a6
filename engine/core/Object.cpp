/*
 * Gives each object its id and shared handle, and forwards the static destroy calls to the current
 * engine's ObjectStore, ignoring null.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::atomic<InstanceId> g_nextInstanceId{1};
}

Object::Object(std::string name)
    : id_(g_nextInstanceId.fetch_add(1)),
      name_(std::move(name)),
      handle_(std::make_shared<detail::ObjectHandle>()) {
    handle_->object = this;
}

// Refs share the handle, so clearing it here empties them all even though the handle may outlive
// the object.
Object::~Object() { handle_->object = nullptr; }

void Object::Destroy(Object* object, float delay) {
    if (object == nullptr) return;
    Engine::Current().objects().Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    Engine::Current().objects().DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr) return;
    Engine::Current().objects().DontDestroyOnLoad(object);
}

}  // namespace engine
