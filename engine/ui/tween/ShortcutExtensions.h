#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Object;
class RectTransform;
class Transform;
}  // namespace engine

namespace engine::tween {

// Ready-made tweens. Each targets the object it changes (DOTween::Kill(obj)
// finds it, and its destruction kills the tween) and starts from the value
// the object has when the tween starts (after its delay). A null object
// gives an inactive tween.

Tween DOAnchorPos(RectTransform* target, const Vector2& endValue, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform* target, float endValue, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform* target, float endValue, float duration, bool snapping = false);
Tween DOSizeDelta(RectTransform* target, const Vector2& endValue, float duration, bool snapping = false);

Tween DOScale(Transform* target, const Vector3& endValue, float duration);
Tween DOScale(Transform* target, float endValue, float duration);
Tween DOScaleX(Transform* target, float endValue, float duration);
Tween DOScaleY(Transform* target, float endValue, float duration);
Tween DOLocalMove(Transform* target, const Vector3& endValue, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* target, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* target, float endValue, float duration, bool snapping = false);
Tween DOMove(Transform* target, const Vector3& endValue, float duration, bool snapping = false);
// Euler angles in degrees, interpolated as numbers (no shortest-path wrap).
Tween DOLocalRotate(Transform* target, const Vector3& endValue, float duration);

// The canvas group's alpha.
Tween DOFade(CanvasGroup* target, float endValue, float duration);
// The graphic's colour alpha, or its whole colour.
Tween DOFade(Graphic* target, float endValue, float duration);
Tween DOColor(Graphic* target, const Color& endValue, float duration);

// Kills the tweens of the object; returns how many.
int DOKill(const Object* target, bool complete = false);

}  // namespace engine::tween
