#pragma once

#include <cstdint>
#include <string>

namespace Velmora::Util::Cheat::MetaData {

// The last status of one cheat, found by the hash of "<group>_<cheat name>".
struct CheatStatusData {
    std::int32_t GroupCheatHash = 0;
    std::string Status;
};

}  // namespace Velmora::Util::Cheat::MetaData
