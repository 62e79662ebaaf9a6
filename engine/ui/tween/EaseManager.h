#pragma once

#include "engine/ui/tween/Ease.h"

namespace engine {
class AnimationCurve;
}

namespace engine::tween {

// The easing functions. Evaluate maps the normalised time t (0..1) to the
// progress; overshoot is the Back overshoot and the Elastic amplitude,
// period the Elastic period (0: 0.3, or 0.45 for InOutElastic).
class EaseManager {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);
    // The curve over its own time span: t = 1 reads the last key's time.
    static float Evaluate(const AnimationCurve& curve, float t);
};

}  // namespace engine::tween
