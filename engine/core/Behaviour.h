#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

// A component with a lifecycle, routines and delayed calls by name.
//
// Awake when first active, OnEnable/OnDisable with its active-and-enabled
// state, Start before its first Update, Update, LateUpdate, FixedUpdate each
// fixed step, OnDestroy when destroyed (only if it was ever awake).
class Behaviour : public Component {
    ENGINE_CLASS(Behaviour, Component)
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks. The empty defaults of the per-step ones note that they
    // ran, and the engine stops calling them; overrides must not call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& other);

    // The per-step hooks whose empty default has run.
    enum Hook : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kTriggerStay = 8 };
    // False once the hook is known to do nothing.
    bool Hears(Hook hook) const { return (emptyHooks_ & hook) == 0; }

    // Runs the routine at once up to its first yield, then each frame as its
    // yields say. Returns an empty handle (and logs) when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& handle);
    void StopAllCoroutines();

    // Delayed calls of methods registered by name.
    void RegisterMethod(std::string name, std::function<void()> method);
    bool HasMethod(std::string_view name) const;
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;
    // Calls a registered method now; false when there is none of that name.
    bool CallMethod(std::string_view name);

protected:
    Behaviour() = default;

private:
    friend class Lifecycle;
    friend class CoroutineRunner;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool startQueued_ = false;
    std::uint8_t emptyHooks_ = 0;  // Hook bits
    int slot_ = -1;              // index in the engine's behaviour list
    int passSlots_[3] = {-1, -1, -1};  // index in each per-step pass list (-1: left it)
    std::vector<std::uint64_t> coroutines_;
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace engine
