/*
 * Numbers the kinds of place and ties each to text.
 */
#pragma once

#include "engine/core/EnumInfo.h"

enum class EPlaceType { Unknown = 0, BellBoard = 1, HidingPlace = 2 };

ENGINE_ENUM(EPlaceType, {0, "Unknown"}, {1, "BellBoard"}, {2, "HidingPlace"});
