#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/ui/tween/Ease.h"
#include "engine/ui/tween/LoopType.h"
#include "engine/ui/tween/TweenCore.h"

namespace engine::tween {

// The settings and controls shared by Tween and Sequence handles. A handle
// refers weakly to its tween: once the tween is killed (or the engine is
// gone) every call does nothing and the queries read "inactive". Settings
// return a copy of the handle so that calls chain.
template <class Self>
class TweenHandle {
public:
    // ---- settings ----
    Self SetEase(Ease ease) const { return With([&](detail::TweenCore& c) { c.ease = ease == Ease::Unset ? DefaultEase(c) : ease; }); }
    // Overshoot for Back eases, amplitude for Elastic ones.
    Self SetEase(Ease ease, float overshoot) const {
        return With([&](detail::TweenCore& c) {
            c.ease = ease == Ease::Unset ? DefaultEase(c) : ease;
            c.overshoot = overshoot;
        });
    }
    Self SetEase(Ease ease, float amplitude, float period) const {
        return With([&](detail::TweenCore& c) {
            c.ease = ease == Ease::Unset ? DefaultEase(c) : ease;
            c.overshoot = amplitude;
            c.period = period;
        });
    }
    // A custom curve over its own time span, read as progress.
    Self SetEase(const AnimationCurve& curve) const {
        return With([&](detail::TweenCore& c) {
            c.curve = curve;
            c.ease = Ease::Custom;
        });
    }
    // Only before the tween starts.
    Self SetDelay(float seconds) const {
        return With([&](detail::TweenCore& c) {
            if (!c.started && !c.delayDone) c.delay = detail::ToNs(seconds);
        });
    }
    // -1 loops forever (not inside a sequence).
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return With([&](detail::TweenCore& c) {
            if (c.started) return;
            c.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            c.loopType = type;
        });
    }
    Self SetAutoKill(bool autoKill = true) const { return With([&](detail::TweenCore& c) { c.autoKill = autoKill; }); }
    // true: runs on unscaled time.
    Self SetUpdate(bool isIndependentUpdate) const {
        return With([&](detail::TweenCore& c) { c.unscaled = isIndependentUpdate; });
    }
    Self SetTimeScale(float scale) const {
        return With([&](detail::TweenCore& c) { c.timeScale = scale >= 0.0f ? scale : 0.0f; });
    }
    // The object DOTween::Kill(target) finds it by; its destruction kills the tween.
    Self SetTarget(Object* target) const {
        return With([&](detail::TweenCore& c) {
            c.target = Ref<Object>(target);
            c.targetId = target != nullptr ? target->GetInstanceID() : 0;
            c.hasTarget = target != nullptr;
        });
    }
    // An object whose destruction kills the tween silently.
    Self SetLink(Object* object) const {
        return With([&](detail::TweenCore& c) {
            c.link = Ref<Object>(object);
            c.hasLink = object != nullptr;
        });
    }
    // The end value is added to the start value.
    Self SetRelative(bool relative = true) const { return With([&](detail::TweenCore& c) { c.SetRelative(relative); }); }

    Self OnStart(std::function<void()> f) const { return With([&](detail::TweenCore& c) { c.onStart = std::move(f); }); }
    Self OnPlay(std::function<void()> f) const { return With([&](detail::TweenCore& c) { c.onPlay = std::move(f); }); }
    Self OnPause(std::function<void()> f) const { return With([&](detail::TweenCore& c) { c.onPause = std::move(f); }); }
    Self OnUpdate(std::function<void()> f) const { return With([&](detail::TweenCore& c) { c.onUpdate = std::move(f); }); }
    Self OnStepComplete(std::function<void()> f) const {
        return With([&](detail::TweenCore& c) { c.onStepComplete = std::move(f); });
    }
    Self OnComplete(std::function<void()> f) const {
        return With([&](detail::TweenCore& c) { c.onComplete = std::move(f); });
    }
    Self OnKill(std::function<void()> f) const { return With([&](detail::TweenCore& c) { c.onKill = std::move(f); }); }
    Self OnRewind(std::function<void()> f) const { return With([&](detail::TweenCore& c) { c.onRewind = std::move(f); }); }

    // ---- controls ----
    // Stops the tween; with complete, first sends it to its end (OnComplete runs).
    void Kill(bool complete = false) const { Do([&](detail::TweenCore& c) { c.Kill(complete); }); }
    // Sends it to its end; no effect with endless loops. withCallbacks also
    // runs the callbacks inside a sequence.
    void Complete(bool withCallbacks = false) const { Do([&](detail::TweenCore& c) { c.Complete(withCallbacks); }); }
    void Pause() const { Do([](detail::TweenCore& c) { c.Pause(); }); }
    void Play() const { Do([](detail::TweenCore& c) { c.Play(); }); }
    void TogglePause() const {
        Do([](detail::TweenCore& c) {
            if (c.playing) {
                c.Pause();
            } else {
                c.Play();
            }
        });
    }
    void Restart(bool includeDelay = true) const { Do([&](detail::TweenCore& c) { c.Restart(includeDelay); }); }
    // Back to the start, paused.
    void Rewind() const { Do([](detail::TweenCore& c) { c.Rewind(); }); }
    // To a time (seconds, loops included, delay excluded).
    void Goto(float seconds, bool andPlay = false) const {
        Do([&](detail::TweenCore& c) { c.Goto(detail::ToNs(seconds), andPlay); });
    }

    // ---- queries ----
    bool IsActive() const { return Alive() != nullptr; }
    bool IsPlaying() const {
        auto* c = Alive();
        return c != nullptr && c->playing && !c->complete;
    }
    bool IsComplete() const {
        auto* c = Alive();
        return c != nullptr && c->complete;
    }
    // Seconds; infinity for endless loops when includeLoops.
    float Duration(bool includeLoops = true) const {
        auto* c = Alive();
        if (c == nullptr) return 0.0f;
        if (includeLoops && c->loops < 0) return Mathf::Infinity;
        return ToSeconds(includeLoops ? c->LoopsDuration() : c->duration);
    }
    float Elapsed(bool includeLoops = true) const {
        auto* c = Alive();
        if (c == nullptr) return 0.0f;
        if (includeLoops || c->duration <= 0) return ToSeconds(c->fullPosition);
        const detail::Ns inCycle = c->complete ? c->duration : c->fullPosition % c->duration;
        return ToSeconds(inCycle);
    }
    float ElapsedPercentage(bool includeLoops = true) const {
        const float d = Duration(includeLoops);
        return d > 0.0f && d != Mathf::Infinity ? Elapsed(includeLoops) / d : (IsComplete() ? 1.0f : 0.0f);
    }
    float Delay() const {
        auto* c = Alive();
        return c != nullptr ? ToSeconds(c->delay) : 0.0f;
    }
    int Loops() const {
        auto* c = Alive();
        return c != nullptr ? c->loops : 0;
    }
    int CompletedLoops() const {
        auto* c = Alive();
        return c != nullptr ? c->completedLoops : 0;
    }
    InstanceId targetId() const {
        auto* c = Alive();
        return c != nullptr ? c->targetId : 0;
    }

    // For the engine: the state behind the handle (empty once killed).
    std::shared_ptr<detail::TweenCore> core() const {
        auto c = core_.lock();
        return c && !c->killed ? c : nullptr;
    }

    explicit operator bool() const { return IsActive(); }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    detail::TweenCore* Alive() const {
        auto c = core_.lock();
        return c && !c->killed ? c.get() : nullptr;
    }

    template <class F>
    Self With(F&& f) const {
        if (auto c = core_.lock(); c && !c->killed) f(*c);
        return static_cast<const Self&>(*this);
    }
    template <class F>
    void Do(F&& f) const {
        // Keep the state alive while a callback inside may drop the last owner.
        if (auto c = core_.lock(); c && !c->killed) f(*c);
    }

    static float ToSeconds(detail::Ns ns) { return static_cast<float>(static_cast<double>(ns) / 1e9); }
    static Ease DefaultEase(const detail::TweenCore& c) { return c.isSequence() ? Ease::Linear : Ease::OutQuad; }

    std::weak_ptr<detail::TweenCore> core_;
};

}  // namespace engine::tween
