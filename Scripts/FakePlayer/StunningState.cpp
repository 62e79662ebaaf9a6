/*
 * Halts the bot and waits for the owner's movable flag, which this state reads but does not set
 * itself.
 */
#include "Scripts/FakePlayer/StunningState.h"

#include "Scripts/FakePlayer/FakePlayerMover.h"
#include "Scripts/FakePlayer/IdleState.h"

using namespace engine;

void FakePlayer::StunningState::Enter(FakePlayer* owner) {
    _owner = owner;
    if (_owner->_fakePlayerMover) _owner->_fakePlayerMover->Stop();
}

void FakePlayer::StunningState::Update() {
    if (_owner->IsMovable()) _owner->SetState(_owner->_idleState.get());
}

void FakePlayer::StunningState::Exit() {}
