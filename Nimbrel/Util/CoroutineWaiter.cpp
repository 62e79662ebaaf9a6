/*
 * Suspends a routine until the waiter's flag clears or a time limit runs out.
 */
#include "Nimbrel/Util/CoroutineWaiter.h"

#include "engine/core/Time.h"

namespace Velmora::Util {

engine::Routine CoroutineWaiter::Wait() {
    while (_isWait) co_yield nullptr;
    // Setting the flag again uses up the signal.
    _isWait = true;
}

engine::Routine CoroutineWaiter::Wait(float timeoutSec) {
    const float started = engine::Time::realtimeSinceStartup();
    while (_isWait && timeoutSec > engine::Time::realtimeSinceStartup() - started) co_yield nullptr;
    _isWait = true;
}

}  // namespace Velmora::Util
