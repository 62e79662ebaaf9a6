/*
 * Owns the game objects and carries out their destruction. Destroy marks or queues an object;
 * ProcessDestroys later moves due delayed entries to the pending queue and passes what is still
 * alive to DestroyNow, which DestroyImmediate calls directly. Whole objects then go through
 * DestroyTree and components through DestroyComponentNow. Each game object knows its slot in
 * objects_: freeing it only nulls that slot, so other slots stay correct until Compact closes the
 * gaps and renumbers.
 */
#include "engine/core/ObjectStore.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ObjectStore::ObjectStore(Engine& engine) : engine_(engine) {}

// Defined here because the header only forward-declares GameObject, and deleting through
// unique_ptr needs the full type.
ObjectStore::~ObjectStore() = default;

GameObject* ObjectStore::Create(std::string name) {
    SceneStore& scenes = engine_.scenes();
    const int scene = scenes.CreationHandle();
    auto go = std::make_unique<GameObject>(GameObject::StoreKey{}, std::move(name), scene,
                                           scene == scenes.TemplateHandle());
    GameObject* raw = go.get();
    // The slot is the index push_back is about to fill, so it must be read before the push.
    raw->SetSlot({}, objects_.size());
    objects_.push_back(std::move(go));
    ++live_;
    scenes.AddRoot(raw->transform());
    return raw;
}

std::vector<GameObject*> ObjectStore::All() const {
    std::vector<GameObject*> out;
    // live_ also counts templates, so this may reserve slightly more than is returned.
    out.reserve(live_);
    for (const auto& go : objects_) {
        if (go && !go->isTemplate()) out.push_back(go.get());
    }
    return out;
}

// ---- destruction ----

void ObjectStore::Destroy(Object* object, float delay) {
    if (object == nullptr) return;
    // A delayed object is not marked pending yet, so a plain Destroy can still take it earlier;
    // the Ref then reads empty and the entry is dropped.
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(object), engine_.clock().timeNs + SecondsToNs(delay)});
        return;
    }
    // The flag keeps an object from being queued twice.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingDestroys_.emplace_back(object);
}

void ObjectStore::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    object->destroyPending_ = true;
    DestroyNow(object);
}

void ObjectStore::DestroyNow(Object* object) {
    // An Object that is neither a game object nor a component is left alone.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    }
}

namespace {
// The root and its descendants as they are now, parents before children.
std::vector<GameObject*> CollectTree(GameObject& root) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        tree.push_back(go);
        const auto& kids = go->transform()->children();
        // Pushed in reverse so the first child is popped first: a root with children A and B gives
        // root, A, everything below A, then B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return tree;
}

// Whether `go` is `root` or below it now.
bool InTree(GameObject* go, GameObject& root) {
    for (Transform* t = go->transform(); t != nullptr; t = t->parent()) {
        if (t == root.transform()) return true;
    }
    return false;
}
}  // namespace

// Behaviours may re-parent objects while they are torn down: each pass runs
// over the members of the tree as it is then; an object moved out of the tree
// survives under its new parent, one moved into it is torn down and freed with it.
void ObjectStore::DestroyTree(GameObject& root) {
    // A callback that destroys the same root again during its teardown ends here.
    if (root.isBeingDestroyed()) return;
    // Everything torn down so far; each round tears down torn[begin, end).
    std::vector<GameObject*> torn = CollectTree(root);
    std::vector<GameObject*> tree;
    std::size_t begin = 0;
    // Suppose R has child C, and X is moved under C during the first round. That round covers
    // indexes 0 to 1, X is appended at 2, and the second round tears down X alone. The loop ends
    // once a round brings in nothing new.
    while (begin < torn.size()) {
        const std::size_t end = torn.size();
        for (std::size_t k = begin; k < end; ++k) {
            torn[k]->MarkDestroying({});
            torn[k]->destroyPending_ = true;
        }
        engine_.lifecycle().TearDown([&](auto&& f) {
            for (std::size_t k = begin; k < end; ++k) {
                GameObject* go = torn[k];
                // Checked at each visit, because an earlier callback may have moved this object
                // out.
                if (!InTree(go, root)) continue;
                for (int i = 0; i < go->componentCount(); ++i) {
                    if (auto* b = dynamic_cast<Behaviour*>(go->GetComponentAtIndex(i))) f(*b);
                }
            }
        });
        tree = CollectTree(root);
        begin = end;
        // Objects moved in during the round are not marked yet.
        for (GameObject* go : tree) {
            if (!go->isBeingDestroyed()) torn.push_back(go);
        }
    }

    // Objects moved out live on; behaviours they had disabled come back.
    std::vector<GameObject*> survivors;
    for (GameObject* go : torn) {
        if (!InTree(go, root)) survivors.push_back(go);
    }
    // All survivors are unmarked before the first Refresh, so no Refresh meets one that still
    // counts as being destroyed.
    for (GameObject* go : survivors) {
        go->ClearDestroying({});
        go->destroyPending_ = false;
    }
    for (GameObject* go : survivors) {
        for (int i = 0; i < go->componentCount(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(go->GetComponentAtIndex(i))) engine_.lifecycle().Refresh(*b);
        }
    }

    // The root is unlinked before anything is freed, so neither its parent nor the scene's root
    // list keeps a pointer to it.
    Transform* tr = root.transform();
    if (tr->parent() != nullptr) {
        tr->DetachFromParent();
    } else {
        engine_.scenes().RemoveRoot(tr);
    }
    // Children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        // tree was collected after the last round, so it holds objects moved in and leaves out
        // survivors.
        objects_[(*it)->slot({})].reset();
        --live_;
    }
    needsCompact_ = true;
}

void ObjectStore::DestroyComponentNow(Component& component) {
    GameObject* go = component.gameObject();
    // A component of an object being destroyed is freed along with that object.
    if (go == nullptr || go->isBeingDestroyed()) return;
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Debug::LogError("Can't destroy Transform component of '" + go->name() +
                        "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
        // The Transform stays, so it must not go on reporting a pending destroy.
        component.destroyPending_ = false;
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (!Lifecycle::IsRegistered(*b)) return;
        engine_.lifecycle().TearDown([b](auto&& f) { f(*b); });
    }
    // Ownership comes back from the game object, and the component is freed when this function
    // returns, after its teardown.
    std::unique_ptr<Component> owned = go->RemoveComponent({}, &component);
}

void ObjectStore::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        const std::int64_t now = engine_.clock().timeNs;
        for (auto& d : delayedDestroys_) {
            if (Object* o = d.object.get(); o != nullptr && d.dueNs <= now) {
                // Resetting the Ref marks the entry as used, so the erase below removes it
                // together with entries whose object has died. Destroy with no delay appends to
                // the other queue, so this loop's vector does not change.
                d.object.Reset();
                Destroy(o, 0.0f);
            }
        }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    }
    // OnDestroy may destroy more; a bounded number of rounds.
    for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
        // The list is moved out first, so destroys requested by callbacks collect in the emptied
        // queue for the next round. What is left after 64 rounds waits for the next call.
        std::vector<Ref<Object>> list = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& r : list) {
            // If a parent and its child are both queued, freeing the parent empties the child's
            // Ref and the child is skipped.
            if (Object* o = r.get()) DestroyNow(o);
        }
    }
}

void ObjectStore::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (go == nullptr) {
        // A component stands for the game object it sits on.
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (go == nullptr) return;
    if (go->transform()->parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    MoveToScene(*go, engine_.scenes().PersistentHandle());
}

void ObjectStore::MoveToScene(GameObject& root, int sceneHandle) {
    if (root.scene().handle() == sceneHandle) return;
    SceneStore& scenes = engine_.scenes();
    // The root leaves its old scene's list before its scene handle changes, then joins the new
    // one.
    scenes.RemoveRoot(root.transform());
    root.MoveToScene({}, sceneHandle);
    scenes.AddRoot(root.transform());
}

// ---- housekeeping ----

void ObjectStore::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::size_t w = 0;
    // With slots A, null, B, object A stays at 0, B moves to 1 and is told so, and the size
    // becomes 2. Creation order is kept, and DestroyTree relies on the renumbered slots to free
    // the right object.
    for (std::size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->SetSlot({}, w);
        ++w;
    }
    objects_.resize(w);
}

void ObjectStore::ClearQueues() {
    pendingDestroys_.clear();
    delayedDestroys_.clear();
}

}  // namespace engine
