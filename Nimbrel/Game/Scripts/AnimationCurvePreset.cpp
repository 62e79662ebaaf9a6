/*
 * Hands the easing curves of the preset asset to a field visitor, each under a fixed name.
 */
#include "Nimbrel/Game/Scripts/AnimationCurvePreset.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_SETTINGS(Tarvick::Util::AnimationCurvePreset)

namespace Tarvick::Util {

// The name strings are separate from the members, so renaming a member alone leaves its visited
// name as it was.
void AnimationCurvePreset::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "Linear", Linear);
    engine::Field(v, "Linear_Reverse", Linear_Reverse);
    engine::Field(v, "EaseIn", EaseIn);
    engine::Field(v, "EaseOut", EaseOut);
    engine::Field(v, "EaseInOut", EaseInOut);
    engine::Field(v, "EaseOutIn", EaseOutIn);
    engine::Field(v, "EaseInBack", EaseInBack);
    engine::Field(v, "EaseOutBack", EaseOutBack);
    engine::Field(v, "EaseInOutBack", EaseInOutBack);
    engine::Field(v, "EaseOutInBack", EaseOutInBack);
    engine::Field(v, "EaseCycle", EaseCycle);
}

}  // namespace Tarvick::Util
