/*
 * Keeps the engine's behaviours in registration order and calls their lifecycle methods. An added
 * behaviour gets a slot and a Refresh, which wakes and enables it and queues its Start; RunStarts
 * then puts it on the lists that the per-frame passes walk. A callback may add, disable or release
 * behaviours, so flags are set before calls, and removed entries become null instead of being
 * erased. Compact closes those gaps later and must run outside the passes, since it moves entries
 * without adjusting the cursors.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/CoroutineRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/SafeCall.h"

namespace engine {

Lifecycle::Lifecycle(CoroutineRunner& coroutines, InvokeScheduler& invokes)
    : coroutines_(coroutines), invokes_(invokes) {}

bool Lifecycle::IsRegistered(const Behaviour& behaviour) { return behaviour.slot_ >= 0; }

void Lifecycle::OnComponentAdded(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        // Registered first, because Refresh ignores a behaviour without a slot.
        Register(*b);
        Refresh(*b);
    }
}

void Lifecycle::Register(Behaviour& b) {
    b.slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(&b);
    ++live_;
}

// Puts the behaviour on the list of each pass whose hook it hears, unless it is there already,
// keeping the lists sorted by slot.
void Lifecycle::Enlist(Behaviour& b) {
    static constexpr Behaviour::Hook kHooks[kPassCount] = {Behaviour::kFixedUpdate, Behaviour::kUpdate,
                                                           Behaviour::kLateUpdate};
    if (b.slot_ < 0) return;
    for (int p = 0; p < kPassCount; ++p) {
        if (b.passSlots_[p] >= 0 || !b.Hears(kHooks[p])) continue;
        std::vector<Behaviour*>& list = passes_[p];
        // After the last one registered before it.
        auto at = static_cast<std::ptrdiff_t>(list.size());
        // Null entries have no slot and are stepped over. With slots 0, 2, null, 5 and a new slot
        // 3, `at` goes from 4 down to 2, just after slot 2.
        while (at > 0 && (list[static_cast<std::size_t>(at - 1)] == nullptr ||
                          list[static_cast<std::size_t>(at - 1)]->slot_ > b.slot_)) {
            --at;
        }
        Cursor& cursor = cursors_[p];
        if (cursor.index >= 0) {
            // The running pass reaches it if it comes after the one being called (whose entry may be
            // gone by now), and the one being called keeps its place in the pass.
            if (b.slot_ > cursor.slot) at = std::max(at, cursor.index + 1);
            // An insertion at or before the entry being called pushes that entry one place on, so
            // the cursor follows it.
            if (at <= cursor.index) ++cursor.index;
        }
        list.insert(list.begin() + at, &b);
        // The entries from `at` on have moved, and Release finds them by passSlots_, so their
        // indexes are renewed.
        for (auto i = static_cast<std::size_t>(at); i < list.size(); ++i) {
            if (list[i] != nullptr) list[i]->passSlots_[p] = static_cast<int>(i);
        }
    }
}

// ---- Enable ----

void Lifecycle::Refresh(Behaviour& b) {
    if (b.slot_ < 0) return;  // being released
    if (batchDepth_ > 0) {
        batched_.emplace_back(&b);
        return;
    }
    GameObject* go = b.gameObject();
    if (go->isTemplate()) return;
    if (go->activeInHierarchy() && !go->isBeingDestroyed() && !b.awoken_) {
        // Set before the call, so that a Refresh caused by Awake itself does not call Awake again.
        b.awoken_ = true;
        SafeCall([&b] { b.Awake(); });
    }
    // Awake may have changed anything.
    if (b.slot_ < 0) return;
    const bool want = go->activeInHierarchy() && !go->isBeingDestroyed() && b.enabled_;
    if (want && !b.enableCalled_) {
        b.enableCalled_ = true;
        // One that has started before goes back on the pass lists at once; a new one gets there
        // through RunStarts.
        if (b.started_) Enlist(b);
        SafeCall([&b] { b.OnEnable(); });
        if (!b.started_ && !b.startQueued_ && b.slot_ >= 0) {
            b.startQueued_ = true;
            startQueue_.emplace_back(&b);
        }
    } else if (!want && b.enableCalled_) {
        b.enableCalled_ = false;
        SafeCall([&b] { b.OnDisable(); });
    }
    // Turning off only the enabled flag leaves the routines running; they stop when the object is
    // inactive or being destroyed.
    if (!go->activeInHierarchy() || go->isBeingDestroyed()) coroutines_.StopAll(b);
}

void Lifecycle::EndActivationBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    // Taken out before the loop, since a callback may open a batch of its own and add to batched_.
    // A behaviour listed twice does no harm: the second Refresh finds its flags already matching.
    std::vector<Ref<Behaviour>> list = std::move(batched_);
    batched_.clear();
    for (auto& r : list) {
        if (Behaviour* b = r.get()) Refresh(*b);
    }
}

// ---- Start and the per-frame passes ----

void Lifecycle::RunStarts() {
    // Indexed, with the size read afresh, because a Start may enable another behaviour and so grow
    // the queue; that one is reached in this same loop.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (b == nullptr) continue;
        // Cleared even if Start is skipped below, so that a behaviour disabled while waiting can
        // be queued again when next enabled.
        b->startQueued_ = false;
        if (b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        Enlist(*b);
        SafeCall([b] { b->Start(); });
    }
    startQueue_.clear();
}

// Behaviours started during the pass wait for the next one; one not running
// or whose hook turned out empty leaves the pass's list.
template <class F>
void Lifecycle::ForEachRunning(Pass pass, std::uint8_t hook, F&& f) {
    std::vector<Behaviour*>& list = passes_[pass];
    Cursor& cursor = cursors_[pass];
    const Cursor outer = cursor;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b == nullptr) continue;
        // Disabling does not touch the lists; the entry is dropped here instead. The -1 lets
        // Enlist add the behaviour again.
        if ((b->emptyHooks_ & hook) != 0 || !b->started_ || !b->enableCalled_) {
            list[i] = nullptr;
            b->passSlots_[pass] = -1;
            needsCompact_ = true;
            continue;
        }
        cursor = {static_cast<std::ptrdiff_t>(i), b->slot_};
        SafeCall([&f, b] { f(*b); });
        // Reads the index back, as Enlist may have moved the entry. If index 4 became 5 during the
        // call, going on from 4 would call the same behaviour twice.
        i = static_cast<std::size_t>(cursor.index);
    }
    cursor = outer;
}

void Lifecycle::RunFixedUpdates() {
    ForEachRunning(kFixedPass, Behaviour::kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
}

void Lifecycle::RunUpdates() {
    ForEachRunning(kUpdatePass, Behaviour::kUpdate, [](Behaviour& b) { b.Update(); });
}

void Lifecycle::RunLateUpdates() {
    ForEachRunning(kLatePass, Behaviour::kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
}

// ---- TearDown: Disable, Destroy, Release ----

void Lifecycle::Disable(Behaviour& b) {
    if (b.enableCalled_) {
        // Cleared first, so that OnDisable is not called a second time by a Refresh from within
        // it.
        b.enableCalled_ = false;
        SafeCall([&b] { b.OnDisable(); });
    }
    coroutines_.StopAll(b);
    invokes_.Cancel(b);
}

void Lifecycle::Destroy(Behaviour& b) {
    if (b.awoken_) SafeCall([&b] { b.OnDestroy(); });
}

void Lifecycle::Release(Behaviour& b) {
    coroutines_.StopAll(b);
    invokes_.Cancel(b);
    if (b.slot_ < 0) return;
    // Set to null, not erased, so the slots of the others and the index of a running pass stay
    // right. The slot of -1 makes a second Release stop above, before live_ is counted down again.
    behaviours_[static_cast<std::size_t>(b.slot_)] = nullptr;
    b.slot_ = -1;
    for (int p = 0; p < kPassCount; ++p) {
        if (b.passSlots_[p] >= 0) passes_[p][static_cast<std::size_t>(b.passSlots_[p])] = nullptr;
        b.passSlots_[p] = -1;
    }
    --live_;
    needsCompact_ = true;
}

// ---- housekeeping ----

void Lifecycle::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < behaviours_.size(); ++r) {
        Behaviour* b = behaviours_[r];
        if (b == nullptr) continue;
        // Moves entries down without changing their order, so the pass lists stay sorted by the
        // new slots: A, null, C becomes A, C, and C's slot goes from 2 to 1.
        behaviours_[w] = b;
        b->slot_ = static_cast<int>(w);
        ++w;
    }
    behaviours_.resize(w);
    for (int p = 0; p < kPassCount; ++p) {
        std::vector<Behaviour*>& list = passes_[p];
        std::size_t kept = 0;
        for (Behaviour* b : list) {
            if (b == nullptr) continue;
            list[kept] = b;
            b->passSlots_[p] = static_cast<int>(kept);
            ++kept;
        }
        list.resize(kept);
    }
}

void Lifecycle::Clear() {
    startQueue_.clear();
    batched_.clear();
}

}  // namespace engine
