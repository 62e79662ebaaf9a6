/*
 * Runs the kick as one countdown: Enter sends the agent at the target at kick speed, Update makes
 * the catch once and later hands over to the clueless state, and Exit draws a fresh ordinary
 * speed. _haveCaughtDitcher blocks a second catch and also tells the clueless state to go straight
 * home.
 */
#include "Scripts/Resident/CatchingState.h"

#include "Scripts/Ditcher.h"
#include "Scripts/Resident/CluelessState.h"
#include "Scripts/Resident/ResidentMover.h"
#include "engine/core/Time.h"

using namespace engine;

void Resident::CatchingState::Enter(Resident* owner) {
    _owner = owner;
    Ditcher* target = _owner->_target.get();
    if (target == nullptr || !target->CanStun()) {
        _owner->SetState(_owner->_cluelessState.get());
        return;
    }
    _timer = WAIT_TIME;
    if (Animator* a = _owner->animator()) a->SetTrigger(KICK_ANIM_HASH());
    if (NavMeshAgent* agent = _owner->_agent.get()) agent->SetSpeed(KICK_SPEED);
    if (_owner->_residentMover) _owner->_residentMover->SetAgentTarget(target->transform());
}

void Resident::CatchingState::Update() {
    _timer -= Time::deltaTime();
    if (_timer < CATCH_AT && !_owner->_haveCaughtDitcher) {
        // A target destroyed since the kick started is not caught.
        if (Ditcher* target = _owner->_target.get()) {
            Caught.Invoke(*_owner, *target);
            target->Catch();
        }
        // Set even when the target is gone, so the resident still heads home.
        _owner->_haveCaughtDitcher = true;
        if (_owner->_residentMover) _owner->_residentMover->Stop();
    }
    if (_timer < 0.0f) _owner->SetState(_owner->_cluelessState.get());
}

void Resident::CatchingState::Exit() {
    if (NavMeshAgent* agent = _owner->_agent.get()) agent->SetSpeed(_owner->RandomSpeed());
}
