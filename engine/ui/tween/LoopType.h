#pragma once

#include "engine/core/EnumInfo.h"

namespace engine::tween {

// How a looping tween starts its next cycle: from the start again, back and
// forth, or from where the last cycle ended (values add up).
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

}  // namespace engine::tween

ENGINE_ENUM(engine::tween::LoopType, {0, "Restart"}, {1, "Yoyo"}, {2, "Incremental"});
