#pragma once

#include "engine/core/EnumInfo.h"

// The role of a detection volume.
enum class EDetectType { Undefined = 0, Chase = 1, Catch = 2, MoveToward = 3 };

ENGINE_ENUM(EDetectType, {0, "Undefined"}, {1, "Chase"}, {2, "Catch"}, {3, "MoveToward"});
