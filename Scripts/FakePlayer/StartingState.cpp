/*
 * Walks the bot forward from its starting spot, then allows stuns and moves on to idle; chases are
 * not checked on the way.
 */
#include "Scripts/FakePlayer/StartingState.h"

#include "Scripts/FakePlayer/FakePlayerMover.h"
#include "Scripts/FakePlayer/IdleState.h"
#include "engine/core/Random.h"

using namespace engine;

void FakePlayer::StartingState::Enter(FakePlayer* owner) {
    _owner = owner;
    Transform* tf = _owner->transform();
    // From the origin facing +z, a draw of 10 gives (0, 0, 10).
    const Vector3 ahead = tf->position() + tf->forward() * Random::Range(7.5f, 12.5f);
    if (_owner->_fakePlayerMover) _owner->_fakePlayerMover->SetAgentDest(ahead);
}

void FakePlayer::StartingState::Update() {
    if (!_owner->IsArrived()) return;
    _owner->SetCanStun(true);
    _owner->SetState(_owner->_idleState.get());
}

void FakePlayer::StartingState::Exit() {}
