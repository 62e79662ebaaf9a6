/*
 * Leads a chased bot to the nearest hiding place, or to a random way point when there is none.
 */
#include "Scripts/FakePlayer/RunningAwayState.h"

#include "Scripts/FakePlayer/FakePlayerMover.h"
#include "Scripts/FakePlayer/HidingState.h"
#include "Scripts/FakePlayer/IdleState.h"
#include "Scripts/FakePlayer/WonderingState.h"

using namespace engine;

void FakePlayer::RunningAwayState::Enter(FakePlayer* owner) {
    _owner = owner;
    _targetHidingPlace = _owner->FindClosestHidingPlace();
    if (!_targetHidingPlace) {
        // Must be set before the switch, so that the wondering state's first update already
        // ignores bells.
        _owner->_wonderingState->SetFleeing();
        _owner->SetState(_owner->_wonderingState.get());
        return;
    }
    if (_owner->_fakePlayerMover) _owner->_fakePlayerMover->SetAgentTarget(_targetHidingPlace->transform());
}

void FakePlayer::RunningAwayState::Update() {
    // Tested first, so a bot that is no longer chased returns to idle even if it has just reached
    // the hiding place.
    if (!_owner->IsBeingChased()) {
        _owner->SetState(_owner->_idleState.get());
        return;
    }
    HidingPlace* place = _targetHidingPlace.get();
    // The place chosen on entry can be gone by now, so the bot falls back as on entry.
    if (place == nullptr) {
        _owner->_wonderingState->SetFleeing();
        _owner->SetState(_owner->_wonderingState.get());
    } else if ((place->transform()->position() - _owner->transform()->position()).sqrMagnitude() <
               _hidingDistanceThreshold) {
        _owner->SetState(_owner->_hidingState.get());
    }
}

void FakePlayer::RunningAwayState::Exit() {
    if (_owner->_fakePlayerMover) _owner->_fakePlayerMover->Stop();
}
