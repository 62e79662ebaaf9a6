/*
 * Chooses the bot's next state on entry, with a chase taking precedence over any bell.
 */
#include "Scripts/FakePlayer/IdleState.h"

#include "Scripts/FakePlayer/DitchingState.h"
#include "Scripts/FakePlayer/RunningAwayState.h"
#include "Scripts/FakePlayer/WonderingState.h"
#include "engine/core/Random.h"

using namespace engine;

void FakePlayer::IdleState::Enter(FakePlayer* owner) {
    _owner = owner;
    if (_owner->IsBeingChased()) {
        _owner->SetState(_owner->_runningAwayState.get());
        return;
    }
    // Stored on the owner before the search because the ditching state checks the target against
    // this same value on every update.
    _owner->_minScore = Random::Range(1, 5);
    if (_owner->TryFindClosestBuilding(_owner->_minScore)) {
        _owner->SetState(_owner->_ditchingState.get());
    } else {
        _owner->SetState(_owner->_wonderingState.get());
    }
}

void FakePlayer::IdleState::Update() {}

void FakePlayer::IdleState::Exit() {}
