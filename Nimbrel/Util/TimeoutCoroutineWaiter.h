#pragma once

#include "engine/core/Routine.h"

namespace Velmora::Util {

// A gate with a time limit counted in scaled frame time. Reset() before each wait.
class TimeoutCoroutineWaiter {
public:
    explicit TimeoutCoroutineWaiter(float timeLimit) : _timeLimit(timeLimit) {}

    bool IsWaiting() const { return _isWaiting; }
    float TimeLimit() const { return _timeLimit; }
    void SetTimeLimit(float value) { _timeLimit = value; }
    float RemaningTime() const { return _remaningTime; }
    // After a wait: true when it was ended by Signal() with time still left.
    bool IsTimeOut() const { return _isTimeOut; }

    engine::Routine Wait();
    void Signal() { _isWaiting = false; }
    void Reset();

private:
    bool _isWaiting = true;
    float _timeLimit;
    float _remaningTime = 0.0f;
    bool _isTimeOut = false;
};

}  // namespace Velmora::Util
