/*
 * Creates tweens and sequences, adds them to the current engine's TweenSystem and controls the
 * active ones. The To overloads differ only in value type and share Make, while the calls that
 * take a target share ForTarget. Without a current engine the control and counting calls do
 * nothing and return 0, but creating a tween or setting the time scale looks the system up
 * directly and so needs one.
 */
#include "engine/ui/tween/DOTween.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/tween/TweenSystem.h"

namespace engine::tween {

namespace {

TweenSystem& System() { return Engine::Current().GetSystem<TweenSystem>(); }

template <class T, class Getter, class Setter>
Tween Make(Getter getter, Setter setter, const T& endValue, float duration) {
    // Checked before the system is looked up: a missing function logs an error and gives a default
    // Tween, with nothing registered.
    if (!getter || !setter) {
        Debug::LogError("DOTween.To: the getter and the setter must both be given");
        return Tween();
    }
    auto core = std::make_shared<detail::TweenerCore<T>>();
    core->getter = std::move(getter);
    // The wrapper fits a setter that takes its value by copy to the const reference form used
    // here.
    core->setter = [s = std::move(setter)](const T& v) { s(v); };
    core->endValue = endValue;
    core->duration = detail::ToNs(duration);
    System().Add(core);
    return Tween(core);
}

template <class F>
int ForTarget(InstanceId id, F&& f) {
    // IdOf gives 0 for a null object, so a null target matches nothing rather than every tween
    // without a target.
    if (id == 0 || !Engine::HasCurrent()) return 0;
    int n = 0;
    for (const auto& t : System().Active()) {
        // Killed tweens can still be in the active list, so each walk over it has to skip them.
        // The hasTarget test keeps targetId from being compared when no target was set.
        if (t->killed || !t->hasTarget || t->targetId != id) continue;
        f(*t);
        // Counts the tweens matched, not those changed: pausing one that is already paused still
        // adds 1.
        ++n;
    }
    return n;
}

InstanceId IdOf(const Object* o) { return o != nullptr ? o->GetInstanceID() : 0; }

}  // namespace

Tween DOTween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return Make<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween DOTween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& endValue,
                  float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween DOTween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& endValue,
                  float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween DOTween::To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                  float duration) {
    return Make<Color>(std::move(getter), std::move(setter), endValue, duration);
}

tween::Sequence DOTween::Sequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    System().Add(core);
    // Qualified because plain Sequence would name this member function here, not the type.
    return tween::Sequence(core);
}

int DOTween::Kill(const Object* target, bool complete) { return Kill(IdOf(target), complete); }

int DOTween::Kill(InstanceId targetId, bool complete) {
    return ForTarget(targetId, [&](detail::TweenCore& t) { t.Kill(complete); });
}

int DOTween::KillAll(bool complete) {
    if (!Engine::HasCurrent()) return 0;
    int n = 0;
    for (const auto& t : System().Active()) {
        // Tested before the call, so only tweens killed by this pass are counted, not those
        // already dead.
        if (t->killed) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

int DOTween::Complete(const Object* target, bool withCallbacks) {
    return ForTarget(IdOf(target), [&](detail::TweenCore& t) { t.Complete(withCallbacks); });
}

int DOTween::Pause(const Object* target) {
    return ForTarget(IdOf(target), [](detail::TweenCore& t) { t.Pause(); });
}

int DOTween::Play(const Object* target) {
    return ForTarget(IdOf(target), [](detail::TweenCore& t) { t.Play(); });
}

int DOTween::Restart(const Object* target, bool includeDelay) {
    return ForTarget(IdOf(target), [&](detail::TweenCore& t) { t.Restart(includeDelay); });
}

bool DOTween::IsTweening(const Object* target, bool alsoCheckIfIsPlaying) {
    bool found = false;
    ForTarget(IdOf(target), [&](detail::TweenCore& t) {
        // With the flag set, a tween that is paused or complete does not count; without it, any
        // tween on the target that is not killed does.
        if (!alsoCheckIfIsPlaying || (t.playing && !t.complete)) found = true;
    });
    return found;
}

int DOTween::TotalActiveTweens() {
    if (!Engine::HasCurrent()) return 0;
    int n = 0;
    // Paused and completed tweens are included here, unlike in TotalPlayingTweens.
    for (const auto& t : System().Active()) n += t->killed ? 0 : 1;
    return n;
}

int DOTween::TotalPlayingTweens() {
    if (!Engine::HasCurrent()) return 0;
    int n = 0;
    for (const auto& t : System().Active()) n += (!t->killed && t->playing && !t->complete) ? 1 : 0;
    return n;
}

// Reads as normal speed, 1, when there is no engine to ask.
float DOTween::timeScale() { return Engine::HasCurrent() ? System().timeScale() : 1.0f; }

void DOTween::SetTimeScale(float scale) { System().SetTimeScale(scale); }

}  // namespace engine::tween
