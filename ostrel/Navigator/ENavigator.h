#pragma once

#include "engine/core/EnumInfo.h"

namespace Ostrel::Common::Navigator {

// Navigator unit ids; 1 to 10 are unused.
enum class ENavigator { None = 0, FakePlayer1 = 11, FakePlayer2 = 12, FakePlayer3 = 13, FakePlayer4 = 14 };

}  // namespace Ostrel::Common::Navigator

ENGINE_ENUM(Ostrel::Common::Navigator::ENavigator, {0, "None"}, {11, "FakePlayer1"}, {12, "FakePlayer2"},
            {13, "FakePlayer3"}, {14, "FakePlayer4"});
