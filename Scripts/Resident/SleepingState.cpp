/*
 * Stops the mover on entry, so the resident stays put.
 */
#include "Scripts/Resident/SleepingState.h"

#include "Scripts/Resident/ResidentMover.h"

void Resident::SleepingState::Enter(Resident* owner) {
    _owner = owner;
    if (_owner->_residentMover) _owner->_residentMover->Stop();
}
