#include "engine/core/Lifecycle.h"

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
        Register(*b);
        Refresh(*b);
    }
}

void Lifecycle::Register(Behaviour& b) {
    b.slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(&b);
    for (int p = 0; p < kPassCount; ++p) {
        b.passSlots_[p] = static_cast<int>(passes_[p].size());
        passes_[p].push_back(&b);
    }
    ++live_;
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
        b.awoken_ = true;
        SafeCall([&b] { b.Awake(); });
    }
    // Awake may have changed anything.
    if (b.slot_ < 0) return;
    const bool want = go->activeInHierarchy() && !go->isBeingDestroyed() && b.enabled_;
    if (want && !b.enableCalled_) {
        b.enableCalled_ = true;
        SafeCall([&b] { b.OnEnable(); });
        if (!b.started_ && !b.startQueued_ && b.slot_ >= 0) {
            b.startQueued_ = true;
            startQueue_.emplace_back(&b);
        }
    } else if (!want && b.enableCalled_) {
        b.enableCalled_ = false;
        SafeCall([&b] { b.OnDisable(); });
    }
    if (!go->activeInHierarchy() || go->isBeingDestroyed()) coroutines_.StopAll(b);
}

void Lifecycle::EndActivationBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Behaviour>> list = std::move(batched_);
    batched_.clear();
    for (auto& r : list) {
        if (Behaviour* b = r.get()) Refresh(*b);
    }
}

// ---- Start and the per-frame passes ----

void Lifecycle::RunStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (b == nullptr) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        SafeCall([b] { b->Start(); });
    }
    startQueue_.clear();
}

// Behaviours added during the pass wait for the next one; one whose hook
// turned out empty leaves the pass's list.
template <class F>
void Lifecycle::ForEachRunning(Pass pass, std::uint8_t hook, F&& f) {
    std::vector<Behaviour*>& list = passes_[pass];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (b == nullptr) continue;
        if ((b->emptyHooks_ & hook) != 0) {
            list[i] = nullptr;
            b->passSlots_[pass] = -1;
            needsCompact_ = true;
            continue;
        }
        if (b->started_ && b->enableCalled_) SafeCall([&f, b] { f(*b); });
    }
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
