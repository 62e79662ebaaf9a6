/*
 * Sends the bot to its target board and goes back to idle once it arrives or the run is called
 * off.
 */
#include "Scripts/FakePlayer/DitchingState.h"

#include "Scripts/BellBoard.h"
#include "Scripts/FakePlayer/FakePlayerMover.h"
#include "Scripts/FakePlayer/IdleState.h"

using namespace engine;

void FakePlayer::DitchingState::Enter(FakePlayer* owner) {
    _owner = owner;
    BellBoard* target = _owner->_target.get();
    if (_owner->_fakePlayerMover && target) _owner->_fakePlayerMover->SetAgentTarget(target->transform());
}

void FakePlayer::DitchingState::Update() {
    // This test comes before arrival, so a bot chased on its last step leaves the board unrecorded
    // and may choose it again.
    if (!_owner->CanDitch() || _owner->IsBeingChased()) {
        _owner->SetState(_owner->_idleState.get());
    } else if (_owner->IsArrived()) {
        _owner->_lastDitchedBellBoard = _owner->_target;
        _owner->SetState(_owner->_idleState.get());
    }
}

void FakePlayer::DitchingState::Exit() {
    if (_owner->_fakePlayerMover) _owner->_fakePlayerMover->Stop();
}
