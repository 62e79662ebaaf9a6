/*
 * Walks to a way point while looking for a bell, unless the bot is fleeing.
 */
#include "Scripts/FakePlayer/WonderingState.h"

#include "Scripts/FakePlayer/DitchingState.h"
#include "Scripts/FakePlayer/FakePlayerMover.h"
#include "Scripts/FakePlayer/IdleState.h"
#include "Scripts/WayPointManager.h"
#include "engine/core/Random.h"

using namespace engine;

void FakePlayer::WonderingState::Enter(FakePlayer* owner) {
    _owner = owner;
    if (_owner->_fakePlayerMover) _owner->_fakePlayerMover->SetAgentDest(WayPointManager::GetRandomPoint());
    // A fresh draw, so a board refused by idle at 4 may be accepted here at 2.
    _owner->_minScore = Random::Range(1, 5);
}

void FakePlayer::WonderingState::Update() {
    if (_isFleeing) {
        if (_owner->IsArrived()) {
            _owner->SetState(_owner->_idleState.get());
            return;
        }
        // Still chased, so bells are ignored; once the chase ends, the same update goes on to the
        // search below.
        if (_owner->IsBeingChased()) return;
        _isFleeing = false;
    }
    if (_owner->TryFindClosestBuilding(_owner->_minScore)) {
        _owner->SetState(_owner->_ditchingState.get());
    } else if (_owner->IsArrived()) {
        _owner->SetState(_owner->_idleState.get());
    }
}

void FakePlayer::WonderingState::Exit() {
    // Cleared on leaving rather than on entry, where it would wipe the flag just set by the
    // running-away state.
    _isFleeing = false;
    if (_owner->_fakePlayerMover) _owner->_fakePlayerMover->Stop();
}
