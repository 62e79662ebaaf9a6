#pragma once

#include "engine/core/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"

namespace Tarvick::Util {

// A settings asset of named easing curves (time and value from 0 to 1).
class AnimationCurvePreset : public engine::ScriptableObject {
public:
    engine::AnimationCurve Linear;
    engine::AnimationCurve Linear_Reverse;
    engine::AnimationCurve EaseIn;
    engine::AnimationCurve EaseOut;
    engine::AnimationCurve EaseInOut;
    engine::AnimationCurve EaseOutIn;
    engine::AnimationCurve EaseInBack;
    engine::AnimationCurve EaseOutBack;
    engine::AnimationCurve EaseInOutBack;
    engine::AnimationCurve EaseOutInBack;
    engine::AnimationCurve EaseCycle;

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Tarvick::Util
