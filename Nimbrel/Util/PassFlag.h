#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Routine.h"

namespace Velmora::Util {

// A gate that carries a result.
class PassFlag {
public:
    enum class EResult : std::int32_t { None = 0, Timeout = 1, Succeed = 2, Failed = 3 };

    EResult Result() const { return _result; }
    bool IsPassed() const { return _result == EResult::Succeed; }
    void Reset() { _result = EResult::None; }
    void SetPassed(bool succeedOrFailed) { _result = succeedOrFailed ? EResult::Succeed : EResult::Failed; }

    // Ends once a result is set; logs `log` (if given) on every waiting frame.
    engine::Routine Wait(std::optional<std::string> log = std::nullopt);
    // As above; after `timeoutSec` of real time the result becomes Timeout.
    engine::Routine Wait(float timeoutSec, std::optional<std::string> log = std::nullopt);

private:
    EResult _result = EResult::None;
};

}  // namespace Velmora::Util
