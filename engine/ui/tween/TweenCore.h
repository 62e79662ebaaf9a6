#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/tween/Ease.h"
#include "engine/ui/tween/LoopType.h"

namespace engine::tween::detail {

// Times are whole nanoseconds, as the engine's clocks, so that frame sums
// land exactly on the times given in seconds.
using Ns = std::int64_t;
constexpr Ns kInfinite = std::numeric_limits<Ns>::max() / 4;

// Seconds to nanoseconds, as the engine's clocks take them; negative and NaN
// give 0, anything past ~60 years is "forever".
Ns ToNs(float seconds);
Ns SaturatingAdd(Ns a, Ns b);
// ns times scale, kept in [0, kInfinite].
Ns ScaleNs(Ns ns, double scale);

class SequenceCore;

// The state of one tween or sequence, owned by the tween system (top level)
// or by its sequence (nested). Handles hold it weakly.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore();

    // ---- settings ----
    Ns delay = 0;
    Ns duration = 0;  // one cycle
    int loops = 1;    // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    AnimationCurve curve;
    float overshoot = 1.70158f;
    float period = 0.0f;
    bool autoKill = true;
    bool unscaled = false;
    float timeScale = 1.0f;
    // Kill(target) finds the tween by this id; a destroyed target kills it silently.
    InstanceId targetId = 0;
    Ref<Object> target;
    bool hasTarget = false;
    // A destroyed link kills it silently; Kill(target) does not see it.
    Ref<Object> link;
    bool hasLink = false;

    std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill, onRewind;

    // ---- state ----
    bool killed = false;
    bool playing = true;
    bool started = false;
    bool delayDone = false;
    bool complete = false;
    Ns elapsedDelay = 0;
    Ns fullPosition = 0;  // over all loops, delay excluded
    int completedLoops = 0;
    int createdFrame = 0;
    SequenceCore* parent = nullptr;

    virtual bool isSequence() const { return false; }
    bool nested() const { return parent != nullptr; }
    // Cycles times loops (kInfinite for endless loops).
    Ns LoopsDuration() const;
    // Delay plus all cycles: the room it takes in a sequence.
    Ns Span() const;
    float EaseAt(Ns cyclePosition) const;
    bool LinksAlive() const;

    // One frame of a top-level tween.
    void Advance(Ns dt);
    // Moves the playhead (all loops, delay excluded) forward or back.
    void MoveTo(Ns position, bool ownCallbacks, bool innerCallbacks);
    // Position inside a sequence, the delay included.
    void GotoLocal(Ns local, bool callbacks);
    bool DoStartup(bool callbacks);

    // Controls (top level only).
    void Kill(bool completeFirst);
    void KillSilently();
    void Complete(bool withCallbacks);
    void Pause();
    void Play();
    void Restart(bool includeDelay);
    void Rewind();
    void Goto(Ns position, bool andPlay);

    // Turns a "to" tween into a "from" tween (tweeners only).
    virtual void MakeFrom(bool /*relative*/) {}
    virtual void SetRelative(bool /*relative*/) {}
    // Back to position 0 without callbacks (start values applied).
    void RewindToStart();

protected:
    // Puts the targets back to their start values.
    virtual void RewindValues();
    // Captures start values; false when the target is gone.
    virtual bool Startup() = 0;
    // Applies a position in cycle `loop` (already mirrored for Yoyo).
    // restarted: a new Restart cycle begins (sequences rewind their items).
    virtual void ApplyCycle(std::int64_t loop, Ns to, bool restarted, bool callbacks) = 0;

    std::int64_t lastLoop_ = -1;

private:
    void ApplyLoop(std::int64_t loop, Ns from, Ns to, bool callbacks);
    bool CheckControl(const char* what) const;
};

// A tween of one value of type T through a getter and a setter.
template <class T>
class TweenerCore final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T endValue{};
    T startValue{};
    T changeValue{};
    bool relative = false;
    bool fromApplied = false;

    void MakeFrom(bool isRelative) override {
        if (started || !getter || !setter) return;
        T current = getter();
        T from = isRelative ? current + endValue : endValue;
        endValue = current;
        startValue = from;
        fromApplied = true;
        relative = false;
        setter(from);
    }
    void SetRelative(bool value) override {
        if (!started) relative = value;
    }

protected:
    bool Startup() override {
        if (!LinksAlive() || !getter || !setter) return false;
        if (!fromApplied) {
            startValue = getter();
            if (relative) endValue = startValue + endValue;
        }
        changeValue = endValue - startValue;
        return true;
    }
    void ApplyCycle(std::int64_t loop, Ns to, bool /*restarted*/, bool /*callbacks*/) override {
        if (!LinksAlive()) return;
        const float e = EaseAt(to);
        T base = startValue;
        if (loopType == LoopType::Incremental && loop > 0) base = startValue + changeValue * static_cast<float>(loop);
        setter(base + changeValue * e);
    }
};

// A timeline of tweens, intervals and callbacks.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        Ns start = 0;
        std::shared_ptr<TweenCore> tween;  // empty for a callback
        std::function<void()> callback;
        Ns Span() const { return tween ? tween->Span() : 0; }
    };

    std::vector<Item> items;
    Ns lastInsert = 0;

    SequenceCore() { ease = Ease::Linear; }
    bool isSequence() const override { return true; }

    // False (and a warning) when the sequence cannot take the tween.
    bool CanAdd(const std::shared_ptr<TweenCore>& tween, const char* what);
    void Insert(Ns at, std::shared_ptr<TweenCore> tween);
    void InsertCallback(Ns at, std::function<void()> callback);
    void Shift(Ns by);

protected:
    void RewindValues() override;
    bool Startup() override { return LinksAlive(); }
    void ApplyCycle(std::int64_t loop, Ns to, bool restarted, bool callbacks) override;

private:
    void MoveItems(Ns previous, Ns next, bool callbacks);
    void SortItems();
    Ns cyclePrevious_ = -1;  // last eased position of this cycle, -1 before it starts
};

}  // namespace engine::tween::detail
