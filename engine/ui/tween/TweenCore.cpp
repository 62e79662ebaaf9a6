/*
 * Runs tweens and sequences over time counted in whole nanoseconds. Advance takes the delay off
 * the frame time, starts the tween once and calls MoveTo, which splits the step at cycle ends and
 * sends each piece through ApplyLoop to ApplyCycle. A sequence's ApplyCycle calls MoveItems, which
 * drives its tweens through GotoLocal and so back into MoveTo. fullPosition leaves out the delay
 * and counts across all loops. Callbacks may kill the tween, so MoveTo tests killed again before
 * it goes on.
 */
#include "engine/ui/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/tween/EaseManager.h"

namespace engine::tween::detail {

namespace {

// Steps that would cross more cycles than this skip the ones in between.
constexpr std::int64_t kMaxCyclesPerMove = 16;

}  // namespace

// The negated test also sends NaN to 0, and the upper cut-off keeps huge or infinite values out of
// the conversion.
Ns ToNs(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    if (seconds >= 2.0e9f) return kInfinite;
    return std::min(kInfinite, SecondsToNs(seconds));
}

// Comparing before adding keeps the sum from passing kInfinite; a time already there stays there
// when zero or more is added.
Ns SaturatingAdd(Ns a, Ns b) { return a > kInfinite - b ? kInfinite : a + b; }

// Zero, negative and NaN results all become 0, so a negative time scale holds a tween still
// instead of running it backwards.
Ns ScaleNs(Ns ns, double scale) {
    const double v = static_cast<double>(ns) * scale;
    if (!(v > 0.0)) return 0;
    return v >= static_cast<double>(kInfinite) ? kInfinite : static_cast<Ns>(std::llround(v));
}

TweenCore::~TweenCore() = default;

// Loop counts of 0 and 1 both mean one cycle. Dividing kInfinite by n tests for overflow before
// the multiplication can happen.
Ns TweenCore::LoopsDuration() const {
    if (loops < 0) return kInfinite;
    if (duration <= 0) return 0;
    const Ns n = std::max(1, loops);
    if (duration > kInfinite / n) return kInfinite;
    return duration * n;
}

Ns TweenCore::Span() const { return SaturatingAdd(delay, LoopsDuration()); }

// A zero-length cycle counts as finished, which also avoids dividing by 0. The division is done in
// double because float cannot hold long nanosecond counts exactly.
float TweenCore::EaseAt(Ns cyclePosition) const {
    if (duration <= 0) return 1.0f;
    const float t = static_cast<float>(static_cast<double>(cyclePosition) / static_cast<double>(duration));
    if (ease == Ease::Custom) return EaseManager::Evaluate(curve, t);
    return EaseManager::Evaluate(ease, t, overshoot, period);
}

bool TweenCore::LinksAlive() const {
    if (hasTarget && !target) return false;
    if (hasLink && !link) return false;
    return true;
}

bool TweenCore::CheckControl(const char* what) const {
    if (!nested()) return true;
    Debug::LogWarning(std::string("Tween.") + what + ": a tween inside a sequence is controlled by the sequence");
    return false;
}

// RewindToStart leaves started set, so playing again after a restart calls neither Startup nor
// onStart a second time.
bool TweenCore::DoStartup(bool callbacks) {
    started = true;
    if (!Startup()) return false;
    if (callbacks && onStart) onStart();
    return true;
}

void TweenCore::Advance(Ns dt) {
    if (killed || !playing || complete) return;
    if (!LinksAlive()) {
        KillSilently();
        return;
    }
    if (timeScale != 1.0f) dt = ScaleNs(dt, timeScale);
    if (dt < 0) dt = 0;
    if (!delayDone) {
        elapsedDelay = SaturatingAdd(elapsedDelay, dt);
        if (elapsedDelay < delay) return;
        // Time beyond the delay goes into the tween: a 0.5 s delay with 0.4 s elapsed and a 0.3 s
        // step leaves 0.2 s to play.
        dt = elapsedDelay - delay;
        elapsedDelay = delay;
        delayDone = true;
    }
    if (!started) {
        if (!DoStartup(true)) {
            KillSilently();
            return;
        }
        if (killed) return;
    }
    MoveTo(SaturatingAdd(fullPosition, dt), true, true);
    if (!killed && complete && autoKill) Kill(false);
}

void TweenCore::ApplyLoop(std::int64_t loop, Ns from, Ns to, bool callbacks) {
    (void)from;
    // Yoyo cycles join end to end, so only the other loop types jump back to the start.
    const bool restarted = loop != lastLoop_ && loop > 0 && loopType != LoopType::Yoyo;
    lastLoop_ = loop;
    // Odd cycles run backwards: 30 into a cycle of 100 is read as 70.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) to = duration - to;
    ApplyCycle(loop, to, restarted, callbacks);
}

// ownCallbacks covers this tween's own events, while innerCallbacks is handed down to the items of
// a sequence.
void TweenCore::MoveTo(Ns position, bool ownCallbacks, bool innerCallbacks) {
    if (killed) return;
    const Ns total = LoopsDuration();
    position = std::clamp<Ns>(position, 0, total);

    if (duration <= 0) {
        // A zero-length tween is done as soon as it moves.
        if (complete) return;
        ApplyLoop(0, 0, 0, innerCallbacks);
        if (killed) return;
        completedLoops = std::max(1, loops);
        complete = true;
        if (ownCallbacks && onStepComplete) onStepComplete();
        if (killed) return;
        if (ownCallbacks && onUpdate) onUpdate();
        if (killed) return;
        if (ownCallbacks && onComplete) onComplete();
        return;
    }

    if (position < fullPosition) {
        // A position exactly on a boundary belongs to the cycle it ended: with duration 100, 200
        // gives 2 - 1 = 1, so going back to 150 stays in cycle 1.
        const std::int64_t from = fullPosition / duration - (fullPosition % duration == 0 ? 1 : 0);
        const std::int64_t to = position / duration;
        if (!isSequence() && from == to) {
            ApplyLoop(to, 0, position - to * duration, innerCallbacks);
            fullPosition = position;
            completedLoops = static_cast<int>(std::min<std::int64_t>(to, 1 << 30));
        } else {
            // Jumps back go through the start.
            RewindToStart();
            // fullPosition is 0 by now, so this call takes the forward path and does not come back
            // here.
            if (position > 0) MoveTo(position, false, false);
        }
        complete = false;
        if (ownCallbacks && onUpdate) onUpdate();
        return;
    }

    Ns p = fullPosition;
    bool finished = false;
    while (true) {
        std::int64_t loop = p / duration;
        if (loops >= 0 && loop >= loops) {
            finished = true;
            break;
        }
        const std::int64_t lastLoop = position / duration;
        // From 0 to 20.5 s with 1 s cycles, lastLoop is 20 and play resumes at cycle 18, so
        // onStepComplete is not called for the cycles before it.
        if (lastLoop - loop > kMaxCyclesPerMove) {
            // Skip whole cycles in between, keeping the parity for Yoyo.
            const std::int64_t skipTo = lastLoop - 2;
            p = skipTo * duration;
            loop = skipTo;
            completedLoops = static_cast<int>(std::min<std::int64_t>(skipTo, 1 << 30));
        }
        const Ns cycleStart = loop * duration;
        const Ns cycleEnd = SaturatingAdd(cycleStart, duration);
        const Ns target = std::min(position, cycleEnd);
        ApplyLoop(loop, p - cycleStart, target - cycleStart, innerCallbacks);
        if (killed) return;
        p = target;
        fullPosition = p;
        if (p == cycleEnd) {
            completedLoops = static_cast<int>(std::min<std::int64_t>(loop + 1, 1 << 30));
            if (ownCallbacks && onStepComplete) onStepComplete();
            if (killed) return;
            if (loops >= 0 && completedLoops >= loops) {
                finished = true;
                break;
            }
        }
        if (p >= position) break;
    }
    fullPosition = p;
    if (ownCallbacks && onUpdate) onUpdate();
    if (killed) return;
    if (finished && !complete) {
        complete = true;
        if (ownCallbacks && onComplete) onComplete();
    }
}

// The parent passes the time since this item's start, delay included. Within the delay, a started
// tween is held at its start and one not yet started is left alone, so its start value is taken
// only once the delay has passed.
void TweenCore::GotoLocal(Ns local, bool callbacks) {
    if (killed) return;
    if (local < delay) {
        if (!started) return;
        MoveTo(0, callbacks, callbacks);
        return;
    }
    if (!started) {
        if (!DoStartup(callbacks)) return;
    }
    MoveTo(local - delay, callbacks, callbacks);
}

void TweenCore::RewindValues() {
    if (started) ApplyCycle(0, 0, false, false);
}

void TweenCore::RewindToStart() {
    RewindValues();
    fullPosition = 0;
    completedLoops = 0;
    complete = false;
    lastLoop_ = -1;
}

// ---- controls ----

void TweenCore::KillSilently() { killed = true; }

void TweenCore::Kill(bool completeFirst) {
    if (killed || !CheckControl("Kill")) return;
    if (completeFirst) {
        // With autoKill, Complete may already have called Kill, and the test below keeps onKill
        // from running twice. An endless tween does not complete and is just killed.
        Complete(false);
        if (killed) return;
    }
    killed = true;
    if (onKill) onKill();
}

void TweenCore::Complete(bool withCallbacks) {
    if (killed || !CheckControl("Complete")) return;
    if (loops < 0 || complete) return;
    delayDone = true;
    elapsedDelay = delay;
    if (!started) {
        if (!DoStartup(true)) {
            KillSilently();
            return;
        }
        if (killed) return;
    }
    MoveTo(LoopsDuration(), true, withCallbacks);
    if (!killed && complete && autoKill) Kill(false);
}

void TweenCore::Pause() {
    if (killed || !CheckControl("Pause") || !playing) return;
    playing = false;
    if (onPause) onPause();
}

void TweenCore::Play() {
    if (killed || !CheckControl("Play") || playing) return;
    playing = true;
    if (onPlay) onPlay();
}

void TweenCore::Restart(bool includeDelay) {
    if (killed || !CheckControl("Restart")) return;
    RewindToStart();
    if (onRewind) onRewind();
    if (includeDelay) {
        // A tween without a delay counts it as already served. When includeDelay is false, the
        // delay's progress stays as it is.
        delayDone = delay <= 0;
        elapsedDelay = 0;
    }
    const bool wasPlaying = playing;
    playing = true;
    if (!wasPlaying && onPlay) onPlay();
}

void TweenCore::Rewind() {
    if (killed || !CheckControl("Rewind")) return;
    RewindToStart();
    delayDone = delay <= 0;
    elapsedDelay = 0;
    playing = false;
    if (onRewind) onRewind();
}

void TweenCore::Goto(Ns position, bool andPlay) {
    if (killed || !CheckControl("Goto")) return;
    delayDone = true;
    elapsedDelay = delay;
    if (!started) {
        if (!DoStartup(true)) {
            KillSilently();
            return;
        }
    }
    // Jumps without step, update or complete events, though onStart above and onKill below can
    // still run.
    MoveTo(position, false, false);
    playing = andPlay;
    if (!killed && complete && autoKill) Kill(false);
}

// ---- sequences ----

bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& tween, const char* what) {
    const std::string where = std::string("Sequence.") + what + ": ";
    if (killed) return false;
    if (started) {
        Debug::LogWarning(where + "the sequence has already started; nothing is added");
        return false;
    }
    if (!tween || tween->killed) {
        Debug::LogWarning(where + "the tween is not active");
        return false;
    }
    if (tween.get() == this) {
        Debug::LogWarning(where + "a sequence cannot hold itself");
        return false;
    }
    if (tween->nested()) {
        Debug::LogWarning(where + "the tween is already in a sequence");
        return false;
    }
    // A parent that is itself nested was refused above; this walk catches the outermost one, which
    // would otherwise end up holding itself through its child.
    for (const SequenceCore* s = parent; s != nullptr; s = s->parent) {
        if (s == tween.get()) {
            Debug::LogWarning(where + "a sequence cannot hold its own parent");
            return false;
        }
    }
    if (tween->loops < 0) {
        Debug::LogWarning(where + "endless loops are not allowed inside a sequence; the tween plays once");
        tween->loops = 1;
    }
    return true;
}

// Stable, so items with equal start times keep the order in which they were added.
void SequenceCore::SortItems() {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

// The sequence shares ownership of the tween, which holds only a plain pointer back. The end is
// worked out before the move empties the local pointer, and duration only grows, so inserting into
// the middle does not shorten the timeline.
void SequenceCore::Insert(Ns at, std::shared_ptr<TweenCore> tween) {
    at = std::max<Ns>(0, at);
    tween->parent = this;
    tween->playing = true;
    const Ns end = SaturatingAdd(at, tween->Span());
    items.push_back({at, std::move(tween), nullptr});
    SortItems();
    duration = std::max(duration, end);
    lastInsert = at;
}

void SequenceCore::InsertCallback(Ns at, std::function<void()> callback) {
    at = std::max<Ns>(0, at);
    items.push_back({at, nullptr, std::move(callback)});
    SortItems();
    duration = std::max(duration, at);
}

void SequenceCore::Shift(Ns by) {
    if (by <= 0) return;
    for (Item& it : items) it.start = SaturatingAdd(it.start, by);
    duration = SaturatingAdd(duration, by);
    lastInsert = SaturatingAdd(lastInsert, by);
}

// Goes backwards so that, where several tweens change one value, the earliest one writes its start
// value last. The -1 lets the next forward move reach items at time 0.
void SequenceCore::RewindValues() {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->tween && it->tween->started) it->tween->RewindToStart();
    }
    cyclePrevious_ = -1;
}

void SequenceCore::ApplyCycle(std::int64_t /*loop*/, Ns to, bool restarted, bool callbacks) {
    if (restarted) RewindValues();
    Ns next = to;
    // The sequence's ease bends its clock: OutQuad at 50 of 100 places the items at 75. The clamp
    // is needed because Back and Elastic eases leave 0..1.
    if (ease != Ease::Linear && ease != Ease::Unset && duration > 0) {
        const double e = static_cast<double>(EaseAt(to)) * static_cast<double>(duration);
        next = std::clamp<Ns>(static_cast<Ns>(std::llround(e)), 0, duration);
    }
    MoveItems(cyclePrevious_, next, callbacks);
    if (!killed) cyclePrevious_ = next;
}

void SequenceCore::MoveItems(Ns previous, Ns next, bool callbacks) {
    if (next == previous) return;
    if (next > previous) {
        for (std::size_t i = 0; i < items.size() && !killed; ++i) {
            Item& it = items[i];
            if (!it.tween) {
                // The range leaves out previous and includes next, so a callback at 100 fires once
                // over the steps 0 to 100 and 100 to 200.
                if (callbacks && it.callback && it.start > previous && it.start <= next) it.callback();
                continue;
            }
            const Ns s = it.start;
            const Ns e = SaturatingAdd(s, it.Span());
            if (next < s) continue;
            if (previous >= e && previous >= 0) continue;
            // Capped at the item's end, so a step that jumps over an item still finishes it: start
            // 100, end 200 and next 250 give 100.
            it.tween->GotoLocal(std::min(next, e) - s, callbacks);
        }
    } else {
        for (std::size_t i = items.size(); i-- > 0 && !killed;) {
            Item& it = items[i];
            if (!it.tween) {
                // Going back, the range includes next and leaves out previous, so a callback at a
                // Yoyo turning point is not fired twice.
                if (callbacks && it.callback && it.start >= next && it.start < previous) it.callback();
                continue;
            }
            const Ns s = it.start;
            const Ns e = SaturatingAdd(s, it.Span());
            if (previous < s) continue;
            if (next >= e) continue;
            it.tween->GotoLocal(std::max<Ns>(0, next - s), callbacks);
        }
    }
}

}  // namespace engine::tween::detail
