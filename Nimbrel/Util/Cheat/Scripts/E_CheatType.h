#pragma once

#include "engine/core/EnumInfo.h"

namespace Velmora::Util::Cheat {

// The kinds of cheat rows.
enum class E_CheatType { Button = 0, CheckBox = 1, InputField = 2, Slider = 3, Label = 4 };

}  // namespace Velmora::Util::Cheat

ENGINE_ENUM(Velmora::Util::Cheat::E_CheatType, {0, "Button"}, {1, "CheckBox"}, {2, "InputField"}, {3, "Slider"},
            {4, "Label"});
