#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Component;
class CoroutineRunner;
class InvokeScheduler;

// The behaviours of an engine and the passes that take them through their
// lifecycle. One behaviour's life, in order:
//
//   Awake    the first time its object is active (not for templates)
//   OnEnable whenever it becomes active and enabled
//   Start    in the next Start pass, before its first Update
//   FixedUpdate / Update / LateUpdate while active and enabled
//   OnDisable whenever it stops being active and enabled
//   OnDestroy when destroyed, only if it was awake
//
// The passes, by name:
//   Enable   (Refresh)  Awake once, then OnEnable or OnDisable to match the
//                       active-and-enabled state; a first OnEnable queues Start.
//                       An inactive object's routines stop.
//   Start    (RunStarts) Start of the queued behaviours; one enabled by a
//                       Start starts in the same pass.
//   Disable  OnDisable where enabled; routines stopped, delayed calls cancelled.
//   Destroy  OnDestroy where awake.
//   Release  routines and delayed calls that OnDestroy started are dropped and
//            the behaviour leaves the engine's lists.
//
// Disable, Destroy and Release make up TearDown, the one way a behaviour
// leaves: for a destroyed object tree and for a destroyed component alike,
// each pass runs over all the behaviours concerned before the next begins.
class Lifecycle {
public:
    Lifecycle(CoroutineRunner& coroutines, InvokeScheduler& invokes);
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // A component was added to a game object; a behaviour joins and gets the Enable pass.
    void OnComponentAdded(Component& component);
    // The Enable pass for one behaviour (its enabled flag or its object's active state changed).
    void Refresh(Behaviour& behaviour);

    // While a batch is open, new or activated behaviours get their Enable pass
    // only when the outermost batch closes (scene loading, instantiation).
    void BeginActivationBatch() { ++batchDepth_; }
    void EndActivationBatch();

    // The per-frame passes, over the behaviours in registration order.
    void RunFixedUpdates();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();

    // Disable, Destroy, Release. forEach(f) calls f(Behaviour&) for every
    // behaviour concerned; it is called once per pass and looks them up
    // afresh, so behaviours added by a callback are torn down too.
    template <class ForEach>
    void TearDown(ForEach&& forEach) {
        forEach([this](Behaviour& b) { Disable(b); });
        forEach([this](Behaviour& b) { Destroy(b); });
        forEach([this](Behaviour& b) { Release(b); });
    }

    // Still in the engine's lists (not released).
    static bool IsRegistered(const Behaviour& behaviour);
    std::size_t count() const { return live_; }
    // Closes the gaps released behaviours left (end of frame).
    void Compact();
    // Drops the queues (engine shutdown).
    void Clear();

private:
    void Register(Behaviour& b);
    void Disable(Behaviour& b);
    void Destroy(Behaviour& b);
    void Release(Behaviour& b);
    // The per-step passes, each with the behaviours that may still hear its hook.
    enum Pass : std::uint8_t { kFixedPass, kUpdatePass, kLatePass, kPassCount };
    template <class F>
    void ForEachRunning(Pass pass, std::uint8_t hook, F&& f);
    // A behaviour became started and enabled: it joins the pass lists it left, in registration order.
    void Enlist(Behaviour& b);

    CoroutineRunner& coroutines_;
    InvokeScheduler& invokes_;
    std::vector<Behaviour*> behaviours_;  // registration order; released slots are null
    // Per pass, in registration order, the behaviours that run or ran since they last started or were
    // enabled: one found not running or with an empty hook leaves (its entry becomes null) and an
    // enabled, started one joins again. Templates and objects kept inactive cost the passes nothing.
    std::vector<Behaviour*> passes_[kPassCount];
    // While a pass runs: the index of the behaviour it is calling and that behaviour's slot.
    struct Cursor {
        std::ptrdiff_t index = -1;
        int slot = -1;
    };
    Cursor cursors_[kPassCount];
    std::size_t live_ = 0;
    bool needsCompact_ = false;
    int batchDepth_ = 0;
    std::vector<Ref<Behaviour>> batched_;
    std::vector<Ref<Behaviour>> startQueue_;
};

}  // namespace engine
