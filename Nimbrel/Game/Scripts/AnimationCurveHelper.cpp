/*
 * Caches one shared curve preset; while it is null, each call tries the load again once an engine
 * exists.
 */
#include "Nimbrel/Game/Scripts/AnimationCurveHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace Tarvick::Util {

const std::shared_ptr<AnimationCurvePreset>& AnimationCurveHelper::Preset() {
    if (!_preset && engine::Engine::HasCurrent()) _preset = engine::Resources::Load<AnimationCurvePreset>(PATH_PRESET);
    return _preset;
}

}  // namespace Tarvick::Util
