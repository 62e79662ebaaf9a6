/*
 * Decides what a resident does between chases: go after a prankster, wait out a random timer, or
 * walk home in two legs, first to the bell board and then to the building. Enter picks the phase
 * from the owner's flags and Update moves it on.
 */
#include "Scripts/Resident/CluelessState.h"

#include "Scripts/Building.h"
#include "Scripts/Resident/ChasingState.h"
#include "Scripts/Resident/ResidentMover.h"
#include "Scripts/Resident/SleepingState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
Transform* BellBoardOf(Resident* owner) {
    Building* building = owner->OwnerBuilding();
    return building ? building->BellBoardTf() : nullptr;
}
}  // namespace

void Resident::CluelessState::Enter(Resident* owner) {
    _owner = owner;
    ResidentMover* mover = _owner->_residentMover;
    // After a catch there is no wait; _returnTimer keeps its old value because Update does not
    // read it while returning.
    if (_owner->_haveCaughtDitcher) {
        if (mover) mover->SetAgentTarget(BellBoardOf(_owner));
        _isReturning = true;
        return;
    }
    _isReturning = false;
    // WakeUp sets this flag and it is used up here, so just the first entry after waking gets the
    // long wait.
    if (_owner->_isStaying) {
        _returnTimer = Random::Range(5.0f, 10.0f);
        _owner->_isStaying = false;
    } else {
        _returnTimer = Random::Range(1.0f, 2.0f);
    }
    if (!_owner->_haveFoundDitcher && mover) mover->SetAgentTarget(BellBoardOf(_owner));
}

void Resident::CluelessState::Update() {
    ResidentMover* mover = _owner->_residentMover;
    if (mover == nullptr) return;
    // IsInBuilding samples the navigation mesh: asked only where its answer decides, so only when
    // there is someone to chase.
    if (!_owner->_haveCaughtDitcher) {
        Ditcher* prey = _owner->ClosestToChase();
        if (prey != nullptr && !_owner->IsInBuilding()) {
            _owner->ChooseTarget(prey);
            _owner->SetState(_owner->_chasingState.get());
            return;
        }
    }
    Building* building = _owner->OwnerBuilding();
    Transform* board = BellBoardOf(_owner);
    if (_isReturning) {
        // The mover's current target tells the legs apart: while it is the board, arrival there
        // switches it to the building.
        if (mover->_agentTarget.get() == board) {
            if (mover->IsArrived1() && building) mover->SetAgentTarget(building->transform());
        } else if (mover->IsArrive225()) {
            _owner->SetState(_owner->_sleepingState.get());
            if (building) building->CloseDoor(_owner);
        }
        return;
    }
    _returnTimer -= Time::deltaTime();
    if (_returnTimer < 0.0f) {
        mover->SetAgentTarget(board);
        _isReturning = true;
    } else if (mover->IsArrived1() && !_owner->IsInBuilding()) {
        mover->Stop();
    }
}
