/*
 * Keeps a behaviour's enabled flag and its methods by name, and hands everything that runs over
 * time to the current Engine: state changes to the lifecycle, routines to the coroutine runner,
 * delayed calls to the invoke scheduler.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Behaviour::~Behaviour() = default;

// Each empty default sets its own bit: after Update and LateUpdate ran, emptyHooks_ is 3 and Hears
// is false for both. Nothing here clears a bit, so an override that calls its base silences
// itself.
void Behaviour::Update() { emptyHooks_ |= kUpdate; }
void Behaviour::LateUpdate() { emptyHooks_ |= kLateUpdate; }
void Behaviour::FixedUpdate() { emptyHooks_ |= kFixedUpdate; }
void Behaviour::OnTriggerStay(Collider& /*other*/) { emptyHooks_ |= kTriggerStay; }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before Refresh, so that the lifecycle sees the new state. Without a game object only the
    // flag changes.
    enabled_ = value;
    if (gameObject() != nullptr) Engine::Current().lifecycle().Refresh(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    GameObject* go = gameObject();
    // A negative slot means the behaviour is not in the engine's list.
    if (go == nullptr || !go->activeInHierarchy() || go->isBeingDestroyed() || slot_ < 0) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    return Engine::Current().coroutines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& handle) {
    if (!handle) return;
    // Only routines of this behaviour.
    for (std::uint64_t id : coroutines_) {
        if (id == handle.id()) {
            // Returns right after Stop, so the loop does not go on over a list that Stop may have
            // changed.
            Engine::Current().coroutines().Stop(id);
            return;
        }
    }
}

void Behaviour::StopAllCoroutines() { Engine::Current().coroutines().StopAll(*this); }

// Keeps one entry per name; registering it again replaces the function in place.
void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
    for (auto& m : methods_) {
        if (m.first == name) {
            m.second = std::move(method);
            return;
        }
    }
    methods_.emplace_back(std::move(name), std::move(method));
}

bool Behaviour::HasMethod(std::string_view name) const {
    for (const auto& m : methods_) {
        if (m.first == name) return true;
    }
    return false;
}

bool Behaviour::CallMethod(std::string_view name) {
    for (const auto& m : methods_) {
        // An empty function counts as absent here, although HasMethod reports its name.
        if (m.first == name && m.second) {
            // Run from the copy, since replacing the stored function during the call would destroy
            // its captures, and growth of methods_ could move it.
            auto f = m.second;  // the method may re-register itself
            f();
            return true;
        }
    }
    return false;
}

void Behaviour::Invoke(std::string_view name, float delay) {
    Engine::Current().invokes().Schedule(*this, name, delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float repeatRate) {
    // Zero is what Invoke passes for a single call, so it cannot serve as a rate.
    if (repeatRate <= 0.0f) {
        Debug::LogError("Invoke repeat rate has to be larger than 0.00001F");
        return;
    }
    Engine::Current().invokes().Schedule(*this, name, delay, repeatRate);
}

void Behaviour::CancelInvoke() { Engine::Current().invokes().Cancel(*this); }

void Behaviour::CancelInvoke(std::string_view name) { Engine::Current().invokes().Cancel(*this, name); }

bool Behaviour::IsInvoking() const { return Engine::Current().invokes().IsPending(*this); }

bool Behaviour::IsInvoking(std::string_view name) const { return Engine::Current().invokes().IsPending(*this, name); }

}  // namespace engine
