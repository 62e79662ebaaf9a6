#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Object;

// The game objects of an engine in creation order, and their destruction:
// at the end of the frame (Destroy), after a delay of game time, or at once
// (DestroyImmediate). A destroyed object takes its children with it; its
// behaviours leave through Lifecycle::TearDown.
class ObjectStore {
public:
    explicit ObjectStore(Engine& engine);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // A new root object in the scene being filled, else the active scene.
    GameObject* Create(std::string name);
    // Every live game object in creation order, templates left out.
    std::vector<GameObject*> All() const;
    std::size_t count() const { return live_; }

    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    // Destroys an object and its children now.
    void DestroyTree(GameObject& root);
    // Moves the root of the object's tree into the scene that survives loads.
    void DontDestroyOnLoad(Object* object);

    // Destroys what is due and what was asked for (FramePhase::Destroys).
    void ProcessDestroys();
    // Closes the gaps destroyed objects left (end of frame).
    void Compact();
    // Drops the destroy queues (engine shutdown).
    void ClearQueues();

private:
    void DestroyNow(Object* object);
    void DestroyComponentNow(Component& component);
    void MoveToScene(GameObject& root, int sceneHandle);

    struct DelayedDestroy {
        Ref<Object> object;
        std::int64_t dueNs;
    };

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; freed slots are null
    std::size_t live_ = 0;
    bool needsCompact_ = false;
    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<DelayedDestroy> delayedDestroys_;
};

}  // namespace engine
