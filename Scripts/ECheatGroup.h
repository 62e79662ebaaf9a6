#pragma once

#include "engine/core/EnumInfo.h"

// The game's tabs of the cheat console (after the kit's "AppInfo").
enum class ECheatGroup { Game = 0 };

ENGINE_ENUM(ECheatGroup, {0, "Game"});
