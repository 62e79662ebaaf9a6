#pragma once

#include "engine/core/Routine.h"

namespace Velmora::Util {

// A gate a routine waits on until other code signals it. One signal releases
// one wait; a signal given before the wait starts is remembered.
class CoroutineWaiter {
public:
    engine::Routine Wait();
    // Ends on a signal or once `timeoutSec` of real time have passed.
    engine::Routine Wait(float timeoutSec);
    void Signal() { _isWait = false; }

private:
    bool _isWait = true;
};

}  // namespace Velmora::Util
