/*
 * Coroutines that wait for a result by checking the flag on each resume.
 */
#include "Nimbrel/Util/PassFlag.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Velmora::Util {

engine::Routine PassFlag::Wait(std::optional<std::string> log) {
    while (_result == EResult::None) {
        if (log) engine::Debug::Log(*log);
        co_yield nullptr;
    }
}

engine::Routine PassFlag::Wait(float timeoutSec, std::optional<std::string> log) {
    const float started = engine::Time::realtimeSinceStartup();
    for (;;) {
        // Checked before the clock, so a result set in time's last frame beats the timeout.
        if (_result != EResult::None) co_return;
        // Negated so that a NaN timeout also ends the wait.
        if (!(timeoutSec > engine::Time::realtimeSinceStartup() - started)) {
            _result = EResult::Timeout;
            co_return;
        }
        if (log) engine::Debug::Log(*log);
        co_yield nullptr;
    }
}

}  // namespace Velmora::Util
