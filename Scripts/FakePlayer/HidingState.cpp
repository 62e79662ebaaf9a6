/*
 * Keeps the bot still until the chase ends or the timer runs out, then hands over to idle, which
 * tests for a chase again.
 */
#include "Scripts/FakePlayer/HidingState.h"

#include "Scripts/FakePlayer/FakePlayerMover.h"
#include "Scripts/FakePlayer/IdleState.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

using namespace engine;

void FakePlayer::HidingState::Enter(FakePlayer* owner) {
    _owner = owner;
    // Refilled on each entry; at 0.5 seconds a frame, the tenth update ends the stay.
    _timer = _hidingDuration;
    if (_owner->_fakePlayerMover) _owner->_fakePlayerMover->Stop();
    Debug::Log("Entered HidingState");
}

void FakePlayer::HidingState::Update() {
    _timer -= Time::deltaTime();
    if (!_owner->IsBeingChased() || _timer <= 0.0f) _owner->SetState(_owner->_idleState.get());
}

void FakePlayer::HidingState::Exit() { Debug::Log("Exiting HidingState"); }
