/*
 * Builds coroutines that move, scale, tint, rotate or count a target over time, plus two that only
 * wait. Simple animations hand a write step and a finish step to StandardLerp, which owns the
 * timing. Rotation, Bezier and some there-and-back animations run their own frame loops. Composite
 * ones create inner routines and step them with MoveNext, yielding once per step, so an inner
 * error also ends the outer routine.
 */
#include "Nimbrel/Game/Scripts/SimpleLerp.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "Nimbrel/Util/CoroutineUtil.h"
#include "Nimbrel/Util/Extensions/VectorExtensions.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using engine::AnimationCurve;
using engine::Color;
using engine::Quaternion;
using engine::Routine;
using engine::Vector2;
using engine::Vector3;

namespace Tarvick::Util {

namespace {

// Holds an overshooting curve at the end points: 1.2 becomes 1 and -0.1 becomes 0.
float Limit01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Looks the target up again at each write, because it can be destroyed between two frames. The
// throw leaves the routine at once, so neither the finishing write nor the callback runs.
template <class T>
T& Alive(const engine::Ref<T>& target) {
    T* p = target.get();
    if (p == nullptr) throw std::runtime_error("SimpleLerp: the target no longer exists");
    return *p;
}

// The standard loop: one frame, advance, write the limited curve value; at the
// end `finish` writes the exact target and the callback runs.
Routine StandardLerp(float d, AnimationCurve curve, std::function<void(float)> write, std::function<void()> finish,
                     std::function<void()> callback) {
    // A duration of 0 or less skips the loop: the target value is written and the callback runs
    // without a single yield.
    float elapsed = 0.0f;
    while (elapsed < d) {
        // Yielding before time is added means the start value is not written up front; the target
        // keeps its present look until the next frame. With d = 0.25 and frames of 0.1 the curve
        // is read at 0.4, 0.8 and 1.2.
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        write(Limit01(curve.Evaluate(elapsed / d)));
    }
    // Runs in the same step as the last write, so a curve that stops short of 1 still lands on the
    // exact target. It comes before the callback, which therefore sees the final value.
    finish();
    if (callback) callback();
}

// Linear and without a limit of its own: from 2 to 10, k = 0.25 gives 4 and k = 1.5 gives 14.
// Callers limit k first where overshoot is unwanted.
template <class V>
V Mix(const V& s, const V& e, float k) {
    return s + (e - s) * k;
}

// The value must fit in a long long, since the conversion is undefined beyond that range.
std::string Truncated(double value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

// This function is not a coroutine itself and returns before the animation has run, so the lambdas
// must capture by value; a reference to a parameter would dangle. The other StandardLerp wrappers
// follow the same rule.
Routine SimpleLerp::Co_LerpWorldPosition(Tf tf, Vector3 startPos, Vector3 targetPos, AnimationCurve curve,
                                         float duration, Callback doneCallback) {
    return StandardLerp(
        duration, std::move(curve), [tf, startPos, targetPos](float k) { Alive(tf).SetPosition(Mix(startPos, targetPos, k)); },
        [tf, targetPos] { Alive(tf).SetPosition(targetPos); }, std::move(doneCallback));
}

Routine SimpleLerp::Co_LerpLocalPosition(Tf tf, Vector3 startPos, Vector3 targetPos, AnimationCurve curve,
                                         float duration, Callback doneCallback) {
    return StandardLerp(
        duration, std::move(curve),
        [tf, startPos, targetPos](float k) { Alive(tf).SetLocalPosition(Mix(startPos, targetPos, k)); },
        [tf, targetPos] { Alive(tf).SetLocalPosition(targetPos); }, std::move(doneCallback));
}

Routine SimpleLerp::Co_LerpAnchoredPosition(Rtf rtf, Vector2 startPos, Vector2 targetPos, AnimationCurve curve,
                                            float duration, Callback callback) {
    return StandardLerp(
        duration, std::move(curve),
        [rtf, startPos, targetPos](float k) { Alive(rtf).SetAnchoredPosition(Mix(startPos, targetPos, k)); },
        [rtf, targetPos] { Alive(rtf).SetAnchoredPosition(targetPos); }, std::move(callback));
}

// The delay comes before the duration and both are floats, so swapped arguments still compile.
Routine SimpleLerp::Co_LerpAnchoredPosition(Rtf rtf, Vector2 startPos, Vector2 targetPos, AnimationCurve curve,
                                            float delay, float duration, Callback callback) {
    // Nothing is written during the delay: the target stays where it is, not at startPos, and its
    // destruction goes unnoticed until the first write.
    Routine wait = Velmora::Util::CoroutineUtil::WaitForSeconds(delay);
    while (wait.MoveNext()) co_yield nullptr;
    Routine lerp = Co_LerpAnchoredPosition(rtf, startPos, targetPos, std::move(curve), duration, std::move(callback));
    while (lerp.MoveNext()) co_yield nullptr;
}

Routine SimpleLerp::Co_LerpSize(Rtf rtf, Vector2 startSize, Vector2 targetSize, AnimationCurve curve, float lerpTime,
                                Callback callback) {
    return StandardLerp(
        lerpTime, std::move(curve),
        [rtf, startSize, targetSize](float k) { Alive(rtf).SetSizeDelta(Mix(startSize, targetSize, k)); },
        [rtf, targetSize] { Alive(rtf).SetSizeDelta(targetSize); }, std::move(callback));
}

Routine SimpleLerp::Co_LerpScale(Tf tf, Vector3 startScale, Vector3 targetScale, AnimationCurve curve, float lerpTime,
                                 Callback callback) {
    return StandardLerp(
        lerpTime, std::move(curve),
        [tf, startScale, targetScale](float k) { Alive(tf).SetLocalScale(Mix(startScale, targetScale, k)); },
        [tf, targetScale] { Alive(tf).SetLocalScale(targetScale); }, std::move(callback));
}

// Grows the target from scale 0 to scale 1 on all three axes.
Routine SimpleLerp::Co_LerpScale(Tf tf, AnimationCurve curve, float lerpTime, Callback callback) {
    return Co_LerpScale(std::move(tf), Vector3::zero(), Vector3::one(), std::move(curve), lerpTime,
                        std::move(callback));
}

Routine SimpleLerp::Co_LerpColor(engine::Ref<engine::Image> image, Color startColor, Color targetColor,
                                 float duration, AnimationCurve curve, Callback doneCallback) {
    return StandardLerp(
        duration, std::move(curve),
        [image, startColor, targetColor](float k) { Alive(image).SetColor(Mix(startColor, targetColor, k)); },
        [image, targetColor] { Alive(image).SetColor(targetColor); }, std::move(doneCallback));
}

Routine SimpleLerp::Co_LerpColor(engine::Ref<engine::TextLabel> tmp, Color startColor, Color targetColor,
                                 float duration, AnimationCurve curve, Callback doneCallback) {
    return StandardLerp(
        duration, std::move(curve),
        [tmp, startColor, targetColor](float k) { Alive(tmp).SetColor(Mix(startColor, targetColor, k)); },
        [tmp, targetColor] { Alive(tmp).SetColor(targetColor); }, std::move(doneCallback));
}

Routine SimpleLerp::Co_LerpAlpha(engine::Ref<engine::CanvasGroup> canvasGroup, float startAlpha, float targetAlpha,
                                 float duration, AnimationCurve curve, Callback doneCallback) {
    return StandardLerp(
        duration, std::move(curve),
        [canvasGroup, startAlpha, targetAlpha](float k) {
            Alive(canvasGroup).SetAlpha(startAlpha + (targetAlpha - startAlpha) * k);
        },
        [canvasGroup, targetAlpha] { Alive(canvasGroup).SetAlpha(targetAlpha); }, std::move(doneCallback));
}

Routine SimpleLerp::Co_LerpNumber(engine::Ref<engine::TextLabel> tmp, int startNum, int targetNum, float duration,
                                  AnimationCurve curve) {
    // A float holds whole numbers exactly only up to 16,777,216, so larger amounts may be rounded
    // while counting. The finishing step prints the int itself and is exact.
    const float s = static_cast<float>(startNum);
    const float e = static_cast<float>(targetNum);
    // Counting from 0 to 10, k = 0.55 gives 5.5 and shows 5. When counting up, the target number
    // therefore appears only once k reaches 1.
    return StandardLerp(
        duration, std::move(curve), [tmp, s, e](float k) { Alive(tmp).SetText(Truncated(s + (e - s) * k)); },
        [tmp, targetNum] { Alive(tmp).SetText(std::to_string(targetNum)); }, nullptr);
}

Routine SimpleLerp::Co_LerpCurrency(engine::Ref<engine::TextLabel> tmp, double startNum, double targetNum,
                                    float duration, AnimationCurve curve) {
    // Works in double, which keeps whole amounts exact up to 2^53. The final text is truncated
    // too, so a target of 12.9 ends as 12.
    return StandardLerp(
        duration, std::move(curve),
        [tmp, startNum, targetNum](float k) { Alive(tmp).SetText(Truncated(startNum + (targetNum - startNum) * k)); },
        [tmp, targetNum] { Alive(tmp).SetText(Truncated(targetNum)); }, nullptr);
}

Routine SimpleLerp::Co_LerpRotation(Tf tf, Quaternion startRot, Quaternion targetRot, float duration,
                                    AnimationCurve curve) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        // The curve value goes to Quaternion::Lerp without passing through Limit01.
        Alive(tf).SetRotation(Quaternion::Lerp(startRot, targetRot, curve.Evaluate(elapsed / duration)));
    }
    Alive(tf).SetRotation(targetRot);
}

// Converts the angles to orientations once, before the animation, so full turns are lost: 0 to 360
// degrees ends in the orientation it began with.
Routine SimpleLerp::Co_LerpRotation(Tf tf, Vector3 startRot, Vector3 targetRot, float duration, AnimationCurve curve) {
    return Co_LerpRotation(std::move(tf), Quaternion::Euler(startRot), Quaternion::Euler(targetRot), duration,
                           std::move(curve));
}

Routine SimpleLerp::Co_LerpPoision_Bezier(Tf tf, Vector3 startPos, Vector3 midPos, Vector3 targetPos, float duration,
                                          AnimationCurve curve, Callback callback) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        const float a = curve.Evaluate(elapsed / duration);
        const float u = 1.0f - a;
        // Quadratic Bezier with weights that add up to 1. At a = 0.5 they are 0.25, 0.5 and 0.25,
        // so start 0, middle 10 and target 0 give 5: the path is pulled toward midPos but does not
        // normally pass through it.
        Alive(tf).SetPosition(startPos * (u * u) + midPos * (2.0f * u * a) + targetPos * (a * a));
    }
    Alive(tf).SetPosition(targetPos);
    if (callback) callback();
}

Routine SimpleLerp::Co_LerpAnchoredPosition_Bezier(Rtf rtf, Vector2 startPos, Vector2 midPos, Vector2 targetPos,
                                                   float duration, AnimationCurve curve, Callback callback) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        const float a = curve.Evaluate(elapsed / duration);
        Alive(rtf).SetAnchoredPosition(Velmora::Util::VectorExtensions::CalcBezier(startPos, midPos, targetPos, a));
    }
    // The last sample can lie past the duration and its curve value is not limited, so this write
    // settles the exact end point before the callback.
    Alive(rtf).SetAnchoredPosition(targetPos);
    if (callback) callback();
}

Routine SimpleLerp::Co_LerpAnchoredPosition_Loop(Rtf rtf, Vector2 startPos, Vector2 targetPos, AnimationCurve curve,
                                                 float duration) {
    // The duration must be above 0. Otherwise the inner routines finish without yielding and this
    // loop never hands control back to the frame.
    for (;;) {
        // The curve is copied for each pass, not moved, because the following passes need it
        // again.
        Routine forward = Co_LerpAnchoredPosition(rtf, startPos, targetPos, curve, duration);
        while (forward.MoveNext()) co_yield nullptr;
        Routine back = Co_LerpAnchoredPosition(rtf, targetPos, startPos, curve, duration);
        while (back.MoveNext()) co_yield nullptr;
    }
}

Routine SimpleLerp::Co_LerpScale_Loop(Tf tf, Vector3 startScale, Vector3 targetScale, AnimationCurve curve,
                                      float lerpTime) {
    float elapsed = 0.0f;
    while (elapsed < lerpTime) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        Alive(tf).SetLocalScale(Mix(startScale, targetScale, Limit01(curve.Evaluate(elapsed / lerpTime))));
    }
    // Runs the same clock backwards, so the return retraces the curve in mirror image. With
    // lerpTime 1 and frames of 0.4, time goes 0.4, 0.8, 1.2 and then 0.8, 0.4 and about 0.
    while (elapsed > 0.0f) {
        co_yield nullptr;
        elapsed -= engine::Time::deltaTime();
        Alive(tf).SetLocalScale(Mix(startScale, targetScale, Limit01(curve.Evaluate(elapsed / lerpTime))));
    }
    // The downward loop may stop slightly off the start, so the exact scale is set before the
    // final forward pass.
    Alive(tf).SetLocalScale(startScale);
    Routine forward = Co_LerpScale(tf, startScale, targetScale, std::move(curve), lerpTime);
    while (forward.MoveNext()) co_yield nullptr;
}

// Serves the bool overload of Co_LerpWorldPosition. The return swaps the end points and plays the
// curve forward again, so an ease-in stays an ease-in both ways, unlike in Co_LerpScale_Loop.
Routine SimpleLerp::LerpWorldPositionYoyo(Tf tf, Vector3 startPos, Vector3 targetPos, AnimationCurve curve,
                                          float duration, bool yoyo) {
    // The test comes last, so one full round trip runs even when yoyo is false. When it is true,
    // the duration must be above 0 for the loop to yield; each direction takes the full duration.
    do {
        Routine forward = Co_LerpWorldPosition(tf, startPos, targetPos, curve, duration, Callback());
        while (forward.MoveNext()) co_yield nullptr;
        Routine back = Co_LerpWorldPosition(tf, targetPos, startPos, curve, duration, Callback());
        while (back.MoveNext()) co_yield nullptr;
    } while (yoyo);
}

Routine SimpleLerp::BounceScaleLoop(Tf tf, Vector3 targetScale, AnimationCurve curve, float duration, bool loop) {
    // Read once, ahead of the loop, so repeated rounds return to the same scale and do not drift.
    const Vector3 start = Alive(tf).localScale();
    // The duration covers a whole round: 0.4 seconds means 0.2 out and 0.2 back. With loop set it
    // must be above 0, or the rounds never yield.
    const float half = duration * 0.5f;
    do {
        Routine out = Co_LerpScale(tf, start, targetScale, curve, half);
        while (out.MoveNext()) co_yield nullptr;
        Routine back = Co_LerpScale(tf, targetScale, start, curve, half);
        while (back.MoveNext()) co_yield nullptr;
    } while (loop);
    Alive(tf).SetLocalScale(start);
}

Routine SimpleLerp::Co_BounceScale(Tf tf, Vector3 targetScale, AnimationCurve curve, float duration,
                                   Callback callback) {
    // Starting this while another scale animation is under way captures the in-between scale, and
    // the target then ends at that scale.
    const Vector3 start = Alive(tf).localScale();
    const float half = duration * 0.5f;
    Routine out = Co_LerpScale(tf, start, targetScale, curve, half);
    while (out.MoveNext()) co_yield nullptr;
    Routine back = Co_LerpScale(tf, targetScale, start, curve, half);
    while (back.MoveNext()) co_yield nullptr;
    Alive(tf).SetLocalScale(start);
    // Runs once, after the return trip, not at the far point.
    if (callback) callback();
}

Routine SimpleLerp::Co_BounceRotation(Tf tf, Quaternion targetRot, float duration, AnimationCurve curve,
                                      Callback callback) {
    // Remembers the orientation before the first write; the return pass ends by setting exactly
    // this value.
    const Quaternion start = Quaternion::Euler(Alive(tf).eulerAngles());
    const float half = duration * 0.5f;
    Routine out = Co_LerpRotation(tf, start, targetRot, half, curve);
    while (out.MoveNext()) co_yield nullptr;
    Routine back = Co_LerpRotation(tf, targetRot, start, half, curve);
    while (back.MoveNext()) co_yield nullptr;
    if (callback) callback();
}

Routine SimpleLerp::Co_Bounce_Horizontal(Tf tf, float duration, AnimationCurve curve) {
    const Vector3 captured = Alive(tf).localScale();
    // These are absolute scales, not factors applied to the captured one.
    const Vector3 squash(1.7f, 0.6f, 1.0f);
    // The stretch takes 60 percent of the time and the return 40: for 0.5 seconds that is 0.3 out
    // and 0.2 back.
    Routine out = Co_LerpScale(tf, captured, squash, curve, 0.6f * duration);
    while (out.MoveNext()) co_yield nullptr;
    Routine back = Co_LerpScale(tf, squash, captured, curve, 0.4f * duration);
    while (back.MoveNext()) co_yield nullptr;
}

Routine SimpleLerp::Co_Bounce(Rtf rtf, Vector2 startPos, Vector2 targetPos, float duration, AnimationCurve curve,
                              Callback halfCallback) {
    const float half = duration * 0.5f;
    float elapsed = 0.0f;
    while (elapsed < half) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        Alive(rtf).SetAnchoredPosition(Mix(startPos, targetPos, Limit01(curve.Evaluate(elapsed / half))));
    }
    // Runs at the turning point, before the way back starts, and there is no callback at the end.
    // With a duration of 0 or less it runs at once and the target goes straight to startPos.
    if (halfCallback) halfCallback();
    // Elapsed time is not reset, so a late frame on the way out is counted off on the way back.
    // For a duration of 1 and frames of 0.2 it goes 0.2, 0.4, 0.6 and then 0.4, 0.2 and about 0.
    while (elapsed > 0.0f) {
        co_yield nullptr;
        elapsed -= engine::Time::deltaTime();
        Alive(rtf).SetAnchoredPosition(Mix(startPos, targetPos, Limit01(curve.Evaluate(elapsed / half))));
    }
    Alive(rtf).SetAnchoredPosition(startPos);
}

Routine SimpleLerp::Co_Invoke(float duration, Callback doneCallback) {
    Routine wait = Velmora::Util::CoroutineUtil::WaitForSeconds(duration);
    while (wait.MoveNext()) co_yield nullptr;
    // An empty callback is allowed and turns this into a plain wait.
    if (doneCallback) doneCallback();
}

Routine SimpleLerp::Co_WaitToTouch(Callback callback) {
    for (;;) {
        // While any touch is down the mouse is not consulted, so a finger held since before the
        // wait does not end it through the mouse branch.
        if (engine::Input::touchCount() > 0) {
            if (engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) break;
        } else if (engine::Input::GetMouseButtonDown(0)) {
            break;
        }
        // Input is checked before yielding, so a press in the frame where the routine first runs
        // already counts. Both events last one frame, so the check must repeat each frame.
        co_yield nullptr;
    }
    if (callback) callback();
}

}  // namespace Tarvick::Util
