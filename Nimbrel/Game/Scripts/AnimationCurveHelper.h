#pragma once

#include <memory>

#include "Nimbrel/Game/Scripts/AnimationCurvePreset.h"

namespace Tarvick::Util {

// The curve presets of "Util/AnimationCurvePreset", loaded on first use.
class AnimationCurveHelper {
public:
    static constexpr const char* PATH_PRESET = "Util/AnimationCurvePreset";

    // nullptr while the asset is missing.
    static const std::shared_ptr<AnimationCurvePreset>& Preset();

private:
    static inline std::shared_ptr<AnimationCurvePreset> _preset;
};

}  // namespace Tarvick::Util
