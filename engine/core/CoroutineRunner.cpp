/*
 * Steps routines owned by behaviours and turns what they yield into wait conditions. Start stores
 * a State and takes the first step at once; Advance loops until the routine waits, finishes or is
 * stopped, and the phase methods call Advance again when the wait is over. End detaches a routine
 * from its owner and the id table, destroys its frames and releases the routines waiting for it.
 * An ended State stays allocated until Compact, so references held further up the call stack
 * survive routines that start or stop one another.
 */
#include "engine/core/CoroutineRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

CoroutineRunner::~CoroutineRunner() {
    // Owners are gone by now; free frames without touching them.
    for (auto& s : states_) s->owner = nullptr;
    states_.clear();
}

Coroutine CoroutineRunner::Start(Behaviour& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto owned = std::make_unique<State>();
    State& s = *owned;
    s.id = nextId_++;
    s.owner = &owner;
    s.stack.push_back(std::move(routine));
    states_.push_back(std::move(owned));
    byId_[s.id] = &s;
    owner.coroutines_.push_back(s.id);
    // The first step runs inside Start, so the routine may already be over when the caller
    // receives this handle.
    Coroutine handle(s.id);
    Advance(s);
    return handle;
}

void CoroutineRunner::Stop(std::uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    State& s = *it->second;
    if (s.running) {
        // It is on the call stack: it ends when its current step returns.
        s.stopRequested = true;
        return;
    }
    // Passing false keeps waiters from running inside the caller of Stop; they are left for the
    // next routine phase.
    End(s, false);
}

void CoroutineRunner::StopAll(Behaviour& owner) {
    // Iterates over a copy because Unlink removes ids from the owner's list during the loop.
    std::vector<std::uint64_t> ids = owner.coroutines_;
    for (std::uint64_t id : ids) Stop(id);
}

bool CoroutineRunner::IsRunning(std::uint64_t id) const {
    auto it = byId_.find(id);
    // A routine with a pending stop counts as over, although its current step has yet to return.
    return it != byId_.end() && !it->second->stopRequested;
}

void CoroutineRunner::Unlink(State& s) {
    byId_.erase(s.id);
    if (s.owner != nullptr) {
        auto& ids = s.owner->coroutines_;
        // Overwrites the id with the last one and shortens the list, so the owner's ids do not
        // keep start order.
        auto it = std::find(ids.begin(), ids.end(), s.id);
        if (it != ids.end()) {
            *it = ids.back();
            ids.pop_back();
        }
        s.owner = nullptr;
    }
}

void CoroutineRunner::End(State& s, bool resumeWaitersNow) {
    // Destroying frames below can call back into the runner, so the flag is set first and a second
    // End does nothing.
    if (s.ended) return;
    s.ended = true;
    s.wait = Wait::None;
    Unlink(s);
    // Destroy the frames after the bookkeeping: their locals may call back in.
    std::vector<Routine> frames = std::move(s.stack);
    s.stack.clear();
    s.predicate = nullptr;
    frames.clear();

    std::vector<std::uint64_t> waiters = std::move(s.waiters);
    s.waiters.clear();
    for (std::uint64_t w : waiters) {
        // Waiters are kept by id, not pointer: one that was stopped in the meantime is simply not
        // found.
        auto it = byId_.find(w);
        if (it == byId_.end()) continue;
        State& ws = *it->second;
        if (ws.wait != Wait::Routine) continue;
        if (resumeWaitersNow && !ws.running) {
            ws.wait = Wait::None;
            Advance(ws);
        } else {
            // Resume at the next routine phase.
            ws.wait = Wait::NextFrame;
            // Ready asks for a frame count above the stored one, so in frame 10 a stored 9 lets
            // the waiter resume in this frame if the routine phase has yet to reach it.
            ws.frame = engine_.clock().frameCount - 1;
        }
    }
}

bool CoroutineRunner::Evaluate(State& s, bool expect) {
    try {
        return s.predicate() == expect;
    } catch (...) {
        Debug::LogException(std::current_exception());
        // The exception only marks the routine here; Advance or ResumeFrame sees the mark and
        // calls End.
        s.stopRequested = true;
        return false;
    }
}

void CoroutineRunner::Advance(State& s) {
    const auto& clock = engine_.clock();
    bool finished = false;
    s.running = true;
    while (!s.stopRequested) {
        bool more = false;
        try {
            more = s.stack.back().MoveNext();
        } catch (...) {
            Debug::LogException(std::current_exception());
            s.stopRequested = true;
            break;
        }
        // The step may have stopped its own routine; whatever it yielded is then ignored.
        if (s.stopRequested) break;
        if (!more) {
            s.stack.pop_back();
            if (s.stack.empty()) {
                finished = true;
                break;
            }
            continue;  // the caller goes on in the same frame
        }

        YieldValue& y = s.stack.back().CurrentMutable();
        if (Routine* nested = y.As<Routine>()) {
            // A yielded routine is moved onto the stack and becomes the one being stepped; its
            // caller continues when it is popped.
            Routine r = std::move(*nested);
            y.value = nullptr;
            if (r.Valid()) s.stack.push_back(std::move(r));
            continue;  // advanced once at once
        }

        // Recording the frame makes timed waits last until at least the next frame, even for zero
        // seconds.
        s.frame = clock.frameCount;
        if (y.IsNull()) {
            s.wait = Wait::NextFrame;
            break;
        }
        if (auto* w = y.As<WaitForSeconds>()) {
            s.wait = Wait::Seconds;
            s.targetNs = clock.timeNs + SecondsToNs(w->seconds);
            break;
        }
        if (auto* w = y.As<WaitForSecondsRealtime>()) {
            s.wait = Wait::Realtime;
            s.targetReal = engine_.RealtimeNow() + static_cast<double>(SecondsToNs(w->seconds)) / 1e9;
            break;
        }
        if (y.As<WaitForEndOfFrame>()) {
            s.wait = Wait::EndOfFrame;
            s.epoch = endOfFrameEpoch_;
            break;
        }
        if (y.As<WaitForFixedUpdate>()) {
            s.wait = Wait::FixedUpdate;
            s.epoch = fixedEpoch_;
            break;
        }
        if (auto* w = y.As<WaitUntil>()) {
            s.predicate = std::move(w->predicate);
            // With no predicate, or one already satisfied, the routine goes on without waiting.
            if (!s.predicate || Evaluate(s, true)) continue;
            s.wait = Wait::Until;
            break;
        }
        if (auto* w = y.As<WaitWhile>()) {
            s.predicate = std::move(w->predicate);
            if (!s.predicate || Evaluate(s, false)) continue;
            s.wait = Wait::While;
            break;
        }
        if (auto* h = y.As<Coroutine>()) {
            auto it = byId_.find(h->id());
            if (it == byId_.end() || it->second->stopRequested) continue;  // already over
            // A routine waiting for itself could never be released, so the yield is logged and
            // skipped.
            if (it->second == &s) {
                Debug::LogError("A routine cannot wait for itself");
                continue;
            }
            it->second->waiters.push_back(s.id);
            s.wait = Wait::Routine;
            break;
        }
        // A yielded value of any other type waits one frame, as null does.
        s.wait = Wait::NextFrame;
        break;
    }
    // Cleared before End, which may resume waiters that in turn call back into the runner.
    s.running = false;
    if (s.stopRequested || finished) End(s, true);
}

bool CoroutineRunner::Ready(State& s) {
    const auto& clock = engine_.clock();
    switch (s.wait) {
        case Wait::NextFrame: return clock.frameCount > s.frame;
        case Wait::Seconds: return clock.frameCount > s.frame && clock.timeNs >= s.targetNs;
        case Wait::Realtime: return clock.frameCount > s.frame && engine_.RealtimeNow() >= s.targetReal;
        // Conditions have no frame check, so one that was false at the yield can be tested again
        // in the same frame's routine phase.
        case Wait::Until: return Evaluate(s, true);
        case Wait::While: return Evaluate(s, false);
        // The remaining waits are released by the other phase methods or by End.
        default: return false;
    }
}

void CoroutineRunner::ResumeFrame() {
    // The count is taken up front, so routines started during the pass, which have already made
    // their first step, are not visited. Indexing stays valid when states_ grows, and the States
    // themselves do not move.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        State& s = *states_[i];
        if (s.ended || s.running) continue;
        if (Ready(s)) {
            s.wait = Wait::None;
            Advance(s);
        } else if (s.stopRequested) {
            End(s, true);
        }
    }
}

void CoroutineRunner::ResumeFixedUpdate() {
    // The epoch rises before the pass. A routine that yielded at epoch 4 resumes in pass 5; if it
    // yields the same wait again there, it records 5 and is held until pass 6.
    const std::uint64_t epoch = ++fixedEpoch_;
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        State& s = *states_[i];
        if (s.ended || s.running || s.wait != Wait::FixedUpdate || s.epoch >= epoch) continue;
        s.wait = Wait::None;
        Advance(s);
    }
}

void CoroutineRunner::ResumeEndOfFrame() {
    const std::uint64_t epoch = ++endOfFrameEpoch_;
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        State& s = *states_[i];
        if (s.ended || s.running || s.wait != Wait::EndOfFrame || s.epoch >= epoch) continue;
        s.wait = Wait::None;
        Advance(s);
    }
}

void CoroutineRunner::Compact() {
    // Frees the States, so it must not run while a resume loop or Advance is active. End has
    // already removed their ids from byId_.
    std::erase_if(states_, [](const std::unique_ptr<State>& s) { return s->ended; });
}

}  // namespace engine
