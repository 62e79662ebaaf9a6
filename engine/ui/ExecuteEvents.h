#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Sends an event to the components of an object that implement a handler
// interface, or to the first object up the hierarchy that has one. Only
// active and enabled behaviours receive events. An exception in a handler is
// logged and the others still run.
//
//   ExecuteEvents::Execute<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
class ExecuteEvents {
public:
    template <class Handler, class F>
    static bool Execute(GameObject* target, F&& call) {
        if (target == nullptr) return false;
        std::vector<Ref<Component>> receivers;
        for (Component* c : target->components()) {
            if (dynamic_cast<Handler*>(c) != nullptr && ShouldSend(c)) receivers.emplace_back(c);
        }
        for (const Ref<Component>& r : receivers) {
            Component* c = r.get();
            if (c == nullptr || !ShouldSend(c)) continue;
            try {
                call(*dynamic_cast<Handler*>(c));
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
        return !receivers.empty();
    }

    template <class Handler>
    static bool CanHandleEvent(const GameObject* go) {
        if (go == nullptr) return false;
        for (Component* c : go->components()) {
            if (dynamic_cast<Handler*>(c) != nullptr && ShouldSend(c)) return true;
        }
        return false;
    }

    // The object itself or the first ancestor that handles the event.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root != nullptr ? root->transform() : nullptr; t != nullptr; t = t->parent()) {
            if (CanHandleEvent<Handler>(t->gameObject())) return t->gameObject();
        }
        return nullptr;
    }

    // Sends the event to the first object up from root that handles it; returns that object.
    template <class Handler, class F>
    static GameObject* ExecuteHierarchy(GameObject* root, F&& call) {
        GameObject* handler = GetEventHandler<Handler>(root);
        if (handler == nullptr) return nullptr;
        Execute<Handler>(handler, call);
        return handler;
    }

private:
    static bool ShouldSend(Component* c) {
        auto* b = dynamic_cast<Behaviour*>(c);
        return b == nullptr || b->isActiveAndEnabled();
    }
};

}  // namespace engine
