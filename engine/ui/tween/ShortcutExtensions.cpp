/*
 * Builds tweens for common UI and transform properties. A null target gives an empty Tween;
 * otherwise a getter and a setter around a Ref go to DOTween::To, and Targeted ties the result to
 * its object. The lambdas test the Ref because they can run long after the call, when the object
 * may be gone; a getter then returns a default and a setter does nothing. Single-axis versions
 * read the whole value back, replace one component and write it, so separate tweens can drive the
 * axes of one object.
 */
#include "engine/ui/tween/ShortcutExtensions.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/tween/DOTween.h"

namespace engine::tween {

namespace {

// Rounds to whole units, halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The setters
// apply it to the value being written, after the tween has worked it out.
Vector2 Snap(const Vector2& v, bool snapping) { return snapping ? Vector2(std::round(v.x), std::round(v.y)) : v; }
Vector3 Snap(const Vector3& v, bool snapping) {
    return snapping ? Vector3(std::round(v.x), std::round(v.y), std::round(v.z)) : v;
}

// The target set here is what DOTween::Kill looks up and what TweenCore::LinksAlive checks before
// each advance.
template <class T>
Tween Targeted(T* target, Tween t) {
    return t.SetTarget(target);
}

}  // namespace

Tween DOAnchorPos(RectTransform* target, const Vector2& endValue, float duration, bool snapping) {
    if (target == nullptr) return Tween();
    Ref<RectTransform> rt(target);
    return Targeted(target, DOTween::To([rt] { return rt ? rt->anchoredPosition() : Vector2(); },
                                        [rt, snapping](Vector2 v) {
                                            if (rt) rt->SetAnchoredPosition(Snap(v, snapping));
                                        },
                                        endValue, duration));
}

// The setter takes y from the rect at each step rather than from the start of the tween, so a
// DOAnchorPosY or any other change of y in the meantime is kept.
Tween DOAnchorPosX(RectTransform* target, float endValue, float duration, bool snapping) {
    if (target == nullptr) return Tween();
    Ref<RectTransform> rt(target);
    return Targeted(target, DOTween::To([rt] { return rt ? rt->anchoredPosition().x : 0.0f; },
                                        [rt, snapping](float x) {
                                            if (!rt) return;
                                            Vector2 p = rt->anchoredPosition();
                                            p.x = snapping ? std::round(x) : x;
                                            rt->SetAnchoredPosition(p);
                                        },
                                        endValue, duration));
}

// The y counterpart of DOAnchorPosX; x is read back at each step, so the two can run side by side.
Tween DOAnchorPosY(RectTransform* target, float endValue, float duration, bool snapping) {
    if (target == nullptr) return Tween();
    Ref<RectTransform> rt(target);
    return Targeted(target, DOTween::To([rt] { return rt ? rt->anchoredPosition().y : 0.0f; },
                                        [rt, snapping](float y) {
                                            if (!rt) return;
                                            Vector2 p = rt->anchoredPosition();
                                            p.y = snapping ? std::round(y) : y;
                                            rt->SetAnchoredPosition(p);
                                        },
                                        endValue, duration));
}

// Writes both components of sizeDelta together, so a second tween on the same rect's sizeDelta
// would compete with it.
Tween DOSizeDelta(RectTransform* target, const Vector2& endValue, float duration, bool snapping) {
    if (target == nullptr) return Tween();
    Ref<RectTransform> rt(target);
    return Targeted(target, DOTween::To([rt] { return rt ? rt->sizeDelta() : Vector2(); },
                                        [rt, snapping](Vector2 v) {
                                            if (rt) rt->SetSizeDelta(Snap(v, snapping));
                                        },
                                        endValue, duration));
}

// Writes all three components of localScale. If it runs together with DOScaleX or DOScaleY on the
// same object, they overwrite each other's axis and the later write wins.
Tween DOScale(Transform* target, const Vector3& endValue, float duration) {
    if (target == nullptr) return Tween();
    Ref<Transform> t(target);
    return Targeted(target, DOTween::To([t] { return t ? t->localScale() : Vector3(); },
                                        [t](Vector3 v) {
                                            if (t) t->SetLocalScale(v);
                                        },
                                        endValue, duration));
}

// Uniform scale: 1.5 becomes (1.5, 1.5, 1.5). The null check is left to the vector overload, which
// returns the empty tween.
Tween DOScale(Transform* target, float endValue, float duration) {
    return DOScale(target, Vector3(endValue, endValue, endValue), duration);
}

// y and z are read back at each step, so changes made to them while this runs survive.
Tween DOScaleX(Transform* target, float endValue, float duration) {
    if (target == nullptr) return Tween();
    Ref<Transform> t(target);
    return Targeted(target, DOTween::To([t] { return t ? t->localScale().x : 0.0f; },
                                        [t](float x) {
                                            if (!t) return;
                                            Vector3 s = t->localScale();
                                            s.x = x;
                                            t->SetLocalScale(s);
                                        },
                                        endValue, duration));
}

Tween DOScaleY(Transform* target, float endValue, float duration) {
    if (target == nullptr) return Tween();
    Ref<Transform> t(target);
    return Targeted(target, DOTween::To([t] { return t ? t->localScale().y : 0.0f; },
                                        [t](float y) {
                                            if (!t) return;
                                            Vector3 s = t->localScale();
                                            s.y = y;
                                            t->SetLocalScale(s);
                                        },
                                        endValue, duration));
}

// Works on the position relative to the parent. With snapping, all three coordinates are rounded
// on each write, so slow moves go in whole-unit steps.
Tween DOLocalMove(Transform* target, const Vector3& endValue, float duration, bool snapping) {
    if (target == nullptr) return Tween();
    Ref<Transform> t(target);
    return Targeted(target, DOTween::To([t] { return t ? t->localPosition() : Vector3(); },
                                        [t, snapping](Vector3 v) {
                                            if (t) t->SetLocalPosition(Snap(v, snapping));
                                        },
                                        endValue, duration));
}

// Rounding touches x only, so fractional y and z values are left alone even with snapping.
Tween DOLocalMoveX(Transform* target, float endValue, float duration, bool snapping) {
    if (target == nullptr) return Tween();
    Ref<Transform> t(target);
    return Targeted(target, DOTween::To([t] { return t ? t->localPosition().x : 0.0f; },
                                        [t, snapping](float x) {
                                            if (!t) return;
                                            Vector3 p = t->localPosition();
                                            p.x = snapping ? std::round(x) : x;
                                            t->SetLocalPosition(p);
                                        },
                                        endValue, duration));
}

// Works as DOLocalMoveX does, for y: going from 0 to 10 with snapping, progress 0.26 gives 2.6 and
// writes 3.
Tween DOLocalMoveY(Transform* target, float endValue, float duration, bool snapping) {
    if (target == nullptr) return Tween();
    Ref<Transform> t(target);
    return Targeted(target, DOTween::To([t] { return t ? t->localPosition().y : 0.0f; },
                                        [t, snapping](float y) {
                                            if (!t) return;
                                            Vector3 p = t->localPosition();
                                            p.y = snapping ? std::round(y) : y;
                                            t->SetLocalPosition(p);
                                        },
                                        endValue, duration));
}

// The end value is in world space, unlike that of DOLocalMove.
Tween DOMove(Transform* target, const Vector3& endValue, float duration, bool snapping) {
    if (target == nullptr) return Tween();
    Ref<Transform> t(target);
    return Targeted(target, DOTween::To([t] { return t ? t->position() : Vector3(); },
                                        [t, snapping](Vector3 v) {
                                            if (t) t->SetPosition(Snap(v, snapping));
                                        },
                                        endValue, duration));
}

// From 350 to 10 degrees an angle runs down through 180 instead of up by 20; an end value of 370
// takes the short way.
Tween DOLocalRotate(Transform* target, const Vector3& endValue, float duration) {
    if (target == nullptr) return Tween();
    Ref<Transform> t(target);
    return Targeted(target, DOTween::To([t] { return t ? t->localEulerAngles() : Vector3(); },
                                        [t](Vector3 v) {
                                            if (t) t->SetLocalEulerAngles(v);
                                        },
                                        endValue, duration));
}

// The alpha is passed on without clamping here, and an overshooting ease can carry it past the end
// value.
Tween DOFade(CanvasGroup* target, float endValue, float duration) {
    if (target == nullptr) return Tween();
    Ref<CanvasGroup> g(target);
    return Targeted(target, DOTween::To([g] { return g ? g->alpha() : 0.0f; },
                                        [g](float a) {
                                            if (g) g->SetAlpha(a);
                                        },
                                        endValue, duration));
}

// Reads the colour back at each step and replaces only its alpha, so red, green and blue may
// change during the fade.
Tween DOFade(Graphic* target, float endValue, float duration) {
    if (target == nullptr) return Tween();
    Ref<Graphic> g(target);
    return Targeted(target, DOTween::To([g] { return g ? g->color().a : 0.0f; },
                                        [g](float a) {
                                            if (!g) return;
                                            Color c = g->color();
                                            c.a = a;
                                            g->SetColor(c);
                                        },
                                        endValue, duration));
}

// Drives all four channels, alpha included, so a DOFade running on the same graphic competes for
// alpha and the last setter to run is seen.
Tween DOColor(Graphic* target, const Color& endValue, float duration) {
    if (target == nullptr) return Tween();
    Ref<Graphic> g(target);
    return Targeted(target, DOTween::To([g] { return g ? g->color() : Color(); },
                                        [g](Color c) {
                                            if (g) g->SetColor(c);
                                        },
                                        endValue, duration));
}

// Looks up by target, so it also reaches tweens tied to the object with SetTarget elsewhere, not
// just those made here.
int DOKill(const Object* target, bool complete) { return DOTween::Kill(target, complete); }

}  // namespace engine::tween
