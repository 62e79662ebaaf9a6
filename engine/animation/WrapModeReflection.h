#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/math/AnimationCurve.h"

// Field names of engine::WrapMode (declared with AnimationCurve) for clip and Animation fields.
ENGINE_ENUM(engine::WrapMode, {0, "Default"}, {1, "Once"}, {2, "Loop"}, {4, "PingPong"}, {8, "ClampForever"});
