#pragma once

#include <concepts>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
class RectTransform;
class Image;
class TextLabel;
class CanvasGroup;
}  // namespace engine

namespace Tarvick::Util {

// Ready-made routines for small animations. Each call only creates the routine;
// start it on a component (or yield it) so it lives and dies with that
// component. Time advances by the scaled frame time. Curves are expected to run
// from 0 at time 0 to 1 at time 1. A target destroyed while the routine runs
// ends the routine with an error.
class SimpleLerp {
public:
    using Callback = std::function<void()>;
    using Tf = engine::Ref<engine::Transform>;
    using Rtf = engine::Ref<engine::RectTransform>;

    static engine::Routine Co_LerpWorldPosition(Tf tf, engine::Vector3 startPos, engine::Vector3 targetPos,
                                                engine::AnimationCurve curve, float duration,
                                                Callback doneCallback = nullptr);
    static engine::Routine Co_LerpLocalPosition(Tf tf, engine::Vector3 startPos, engine::Vector3 targetPos,
                                                engine::AnimationCurve curve, float duration,
                                                Callback doneCallback = nullptr);
    static engine::Routine Co_LerpAnchoredPosition(Rtf rtf, engine::Vector2 startPos, engine::Vector2 targetPos,
                                                   engine::AnimationCurve curve, float duration,
                                                   Callback callback = nullptr);
    static engine::Routine Co_LerpAnchoredPosition(Rtf rtf, engine::Vector2 startPos, engine::Vector2 targetPos,
                                                   engine::AnimationCurve curve, float delay, float duration,
                                                   Callback callback);
    static engine::Routine Co_LerpSize(Rtf rtf, engine::Vector2 startSize, engine::Vector2 targetSize,
                                       engine::AnimationCurve curve, float lerpTime, Callback callback = nullptr);
    static engine::Routine Co_LerpScale(Tf tf, engine::Vector3 startScale, engine::Vector3 targetScale,
                                        engine::AnimationCurve curve, float lerpTime, Callback callback = nullptr);
    static engine::Routine Co_LerpScale(Tf tf, engine::AnimationCurve curve, float lerpTime,
                                        Callback callback = nullptr);
    static engine::Routine Co_LerpColor(engine::Ref<engine::Image> image, engine::Color startColor,
                                        engine::Color targetColor, float duration, engine::AnimationCurve curve,
                                        Callback doneCallback = nullptr);
    static engine::Routine Co_LerpColor(engine::Ref<engine::TextLabel> tmp, engine::Color startColor,
                                        engine::Color targetColor, float duration, engine::AnimationCurve curve,
                                        Callback doneCallback = nullptr);
    static engine::Routine Co_LerpAlpha(engine::Ref<engine::CanvasGroup> canvasGroup, float startAlpha,
                                        float targetAlpha, float duration, engine::AnimationCurve curve,
                                        Callback doneCallback = nullptr);
    // Each frame the text is the value truncated toward zero; at the end exactly `targetNum`.
    static engine::Routine Co_LerpNumber(engine::Ref<engine::TextLabel> tmp, int startNum, int targetNum,
                                         float duration, engine::AnimationCurve curve);
    // As Co_LerpNumber for larger amounts.
    static engine::Routine Co_LerpCurrency(engine::Ref<engine::TextLabel> tmp, double startNum, double targetNum,
                                           float duration, engine::AnimationCurve curve);
    static engine::Routine Co_LerpRotation(Tf tf, engine::Quaternion startRot, engine::Quaternion targetRot,
                                           float duration, engine::AnimationCurve curve);
    static engine::Routine Co_LerpRotation(Tf tf, engine::Vector3 startRot, engine::Vector3 targetRot,
                                           float duration, engine::AnimationCurve curve);
    // The curve value is not limited here, so overshooting curves overshoot the path.
    static engine::Routine Co_LerpPoision_Bezier(Tf tf, engine::Vector3 startPos, engine::Vector3 midPos,
                                                 engine::Vector3 targetPos, float duration,
                                                 engine::AnimationCurve curve, Callback callback = nullptr);
    static engine::Routine Co_LerpAnchoredPosition_Bezier(Rtf rtf, engine::Vector2 startPos, engine::Vector2 midPos,
                                                          engine::Vector2 targetPos, float duration,
                                                          engine::AnimationCurve curve, Callback callback = nullptr);
    // Endless: start to target, target to start, again.
    static engine::Routine Co_LerpAnchoredPosition_Loop(Rtf rtf, engine::Vector2 startPos, engine::Vector2 targetPos,
                                                        engine::AnimationCurve curve, float duration);
    // One there-and-back, then a forward pass: ends at the target scale.
    static engine::Routine Co_LerpScale_Loop(Tf tf, engine::Vector3 startScale, engine::Vector3 targetScale,
                                             engine::AnimationCurve curve, float lerpTime);
    // With `yoyo`: endless there and back. Without: once there and back, ending at the start.
    template <class B>
        requires std::same_as<B, bool>
    static engine::Routine Co_LerpWorldPosition(Tf tf, engine::Vector3 startPos, engine::Vector3 targetPos,
                                                engine::AnimationCurve curve, float duration, B yoyo) {
        return LerpWorldPositionYoyo(std::move(tf), startPos, targetPos, std::move(curve), duration, yoyo);
    }
    // From the current scale to `targetScale` and back, half the duration each way.
    template <class B>
        requires std::same_as<B, bool>
    static engine::Routine Co_BounceScale(Tf tf, engine::Vector3 targetScale, engine::AnimationCurve curve,
                                          float duration, B loop) {
        return BounceScaleLoop(std::move(tf), targetScale, std::move(curve), duration, loop);
    }
    static engine::Routine Co_BounceScale(Tf tf, engine::Vector3 targetScale, engine::AnimationCurve curve,
                                          float duration, Callback callback);
    static engine::Routine Co_BounceRotation(Tf tf, engine::Quaternion targetRot, float duration,
                                             engine::AnimationCurve curve, Callback callback = nullptr);
    static engine::Routine Co_Bounce_Horizontal(Tf tf, float duration, engine::AnimationCurve curve);
    static engine::Routine Co_Bounce(Rtf rtf, engine::Vector2 startPos, engine::Vector2 targetPos, float duration,
                                     engine::AnimationCurve curve, Callback halfCallback = nullptr);
    static engine::Routine Co_Invoke(float duration, Callback doneCallback);
    // Ends on the first new touch (touch 0 just began), or, while no touch is
    // down, on a left mouse button press.
    static engine::Routine Co_WaitToTouch(Callback callback);

private:
    static engine::Routine LerpWorldPositionYoyo(Tf tf, engine::Vector3 startPos, engine::Vector3 targetPos,
                                                 engine::AnimationCurve curve, float duration, bool yoyo);
    static engine::Routine BounceScaleLoop(Tf tf, engine::Vector3 targetScale, engine::AnimationCurve curve,
                                           float duration, bool loop);
};

}  // namespace Tarvick::Util
