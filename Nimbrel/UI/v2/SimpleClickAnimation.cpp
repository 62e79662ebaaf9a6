/*
 * Plays a short scale bounce when the button on the same object is clicked. Awake records the
 * resting scale and subscribes to the click; each accepted click restarts a coroutine that
 * multiplies the resting scale by the curve and finally restores it. Disabling stops the coroutine
 * midway, and the next enable puts the resting scale back.
 */
#include "Nimbrel/UI/v2/SimpleClickAnimation.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

ENGINE_COMPONENT(Velmora::UIv2::SimpleClickAnimation)

namespace Velmora::UIv2 {

namespace {
constexpr engine::Keyframe Key(float time, float value, float tangent, float inWeight, float outWeight) {
    engine::Keyframe k(time, value, tangent, tangent, inWeight, outWeight);
    k.weightedMode = engine::WeightedMode::None;  // the weights do not shape the curve
    return k;
}
}  // namespace

// Rises from 1 to about 1.2 at roughly 30 % of the time, then returns to 1, so it starts and ends
// at the resting scale.
const std::array<engine::Keyframe, 3> SimpleClickAnimation::BasicCurve = {
    Key(0.0f, 1.0f, 1.485121f, 0.0f, 0.1287549f),
    Key(0.2984212f, 1.200003f, 0.01557483f, 0.3333333f, 0.05951206f),
    Key(1.0f, 1.0f, -0.5665656f, 0.09043368f, 0.0f),
};

void SimpleClickAnimation::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_style", _style);
    engine::Field(v, "_duration", _duration);
    engine::Field(v, "_curve", _curve);
}

void SimpleClickAnimation::Awake() {
    _orgScale = transform()->localScale();
    // Without a button nothing is subscribed, and OnDestroy finds _button empty.
    if (auto* button = GetComponent<engine::Button>()) {
        _button = engine::Ref<engine::Button>(button);
        _clickToken = button->onClick().Add([this] { OnClickButton(_button.get()); });
    }
}

void SimpleClickAnimation::OnEnable() { transform()->SetLocalScale(_orgScale); }

void SimpleClickAnimation::OnDisable() {
    if (_coPlayAnimation) StopCoroutine(_coPlayAnimation);
    _coPlayAnimation = engine::Coroutine();
}

void SimpleClickAnimation::OnDestroy() {
    if (engine::Button* button = _button.get()) button->onClick().Remove(_clickToken);
}

void SimpleClickAnimation::OnClickButton(engine::Button* /*button*/) {
    if (!gameObject()->activeInHierarchy() || _style != EAnimationStyle::Bounce) return;
    // Quick clicks do not add up, because every factor applies to _orgScale and not to the current
    // scale.
    if (_coPlayAnimation) StopCoroutine(_coPlayAnimation);
    _coPlayAnimation = StartCoroutine(Co_PlayBounce());
}

engine::Routine SimpleClickAnimation::Co_PlayBounce() {
    float timer = 0.0f;
    // Copied so that a change of _duration cannot disturb a running bounce; 0 or less skips the
    // loop.
    const float limit = _duration;
    while (timer < limit) {
        transform()->SetLocalScale(_orgScale * _curve.Evaluate(timer / limit));
        co_yield nullptr;
        timer += engine::Time::deltaTime();
    }
    transform()->SetLocalScale(_orgScale);
    _coPlayAnimation = engine::Coroutine();
}

}  // namespace Velmora::UIv2
