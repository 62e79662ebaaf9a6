/*
 * Holds a coroutine frame by frame until _isWaiting is cleared or the limit restored by Reset has
 * been used up by frame times.
 */
#include "Nimbrel/Util/TimeoutCoroutineWaiter.h"

#include "engine/core/Time.h"

namespace Velmora::Util {

void TimeoutCoroutineWaiter::Reset() {
    _isWaiting = true;
    _remaningTime = _timeLimit;
}

engine::Routine TimeoutCoroutineWaiter::Wait() {
    while (_isWaiting && _remaningTime > 0.0f) {
        _remaningTime -= engine::Time::deltaTime();
        co_yield nullptr;
    }
    _isTimeOut = _remaningTime > 0.0f;
}

}  // namespace Velmora::Util
