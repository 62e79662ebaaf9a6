/*
 * Keeps the agent after the target for as long as the owner's catch and chase tests allow. Enter
 * takes the building area out of the agent's mask and Exit puts it back, so the two must stay
 * paired or the agent could not path home.
 */
#include "Scripts/Resident/ChasingState.h"

#include "Scripts/Ditcher.h"
#include "Scripts/Resident/CatchingState.h"
#include "Scripts/Resident/CluelessState.h"
#include "Scripts/Resident/ResidentMover.h"

using namespace engine;

void Resident::ChasingState::Enter(Resident* owner) {
    _owner = owner;
    if (NavMeshAgent* agent = _owner->_agent.get()) agent->SetAreaMask(agent->areaMask() & ~BuildingAreaMask());
    Ditcher* target = _owner->_target.get();
    if (_owner->_residentMover) _owner->_residentMover->SetAgentTarget(target ? target->transform() : nullptr);
    if (_owner->_angryPs) _owner->_angryPs->Play();
}

void Resident::ChasingState::Update() {
    // Tested first, so a target in the catch volume is kicked even if the chase test would fail.
    if (_owner->CanCatchTarget()) {
        _owner->SetState(_owner->_catchingState.get());
    } else if (!_owner->CanChaseTarget()) {
        _owner->SetState(_owner->_cluelessState.get());
    }
}

void Resident::ChasingState::Exit() {
    if (_owner->_residentMover) _owner->_residentMover->Stop();
    if (NavMeshAgent* agent = _owner->_agent.get()) agent->SetAreaMask(agent->areaMask() | BuildingAreaMask());
    if (_owner->_angryPs) _owner->_angryPs->Stop();
}
