/*
 * Runs the cycle of a house: a ring at a closed door opens it after a random delay, and the
 * residents are then woken one after another. CloseDoor takes a returning resident back and shuts
 * the door once nobody is marked away. Init has to come first, because it ties the board to Ring
 * and creates the home map that CloseDoor and IsAtHome work on.
 */
#include "Scripts/Building.h"

#include "Scripts/BellBoard.h"
#include "Scripts/Resident/Resident.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/YieldInstructions.h"

ENGINE_COMPONENT(Building)

using namespace engine;

int Building::RING_ANIM_HASH() {
    static const int hash = Animator::StringToHash("Ring");
    return hash;
}

int Building::OPEN_ANIM_HASH() {
    static const int hash = Animator::StringToHash("Open");
    return hash;
}

int Building::CLOSE_ANIM_HASH() {
    static const int hash = Animator::StringToHash("Close");
    return hash;
}

void Building::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_bellBoard", _bellBoard);
    Field(v, "_bellAnim", _bellAnim);
    Field(v, "_bellPs", _bellPs);
    Field(v, "_doorAnim", _doorAnim);
    Field(v, "_residents", _residents);
}

Transform* Building::BellBoardTf() const { return _bellBoard ? _bellBoard->transform() : nullptr; }

bool Building::IsAtHome(const Resident* resident) const {
    if (!_isInBuildingDict || resident == nullptr) return false;
    auto it = _isInBuildingDict->find(resident->GetInstanceID());
    return it != _isInBuildingDict->end() && it->second;
}

void Building::Init() {
    // The door's swing and the bell's shake only show: nothing reads their poses.
    if (_doorAnim) _doorAnim->SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    if (_bellAnim) _bellAnim->SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    if (BellBoard* board = _bellBoard.get()) {
        board->Init();
        board->SetOwnerBuilding(this);
        // The callback already on the board is kept and runs before the ring. The building is held
        // through a Ref, so the lambda does nothing more once it is gone.
        auto previous = std::move(board->OnEnter);
        board->OnEnter = [previous = std::move(previous), self = Ref<Building>(this)] {
            if (previous) previous();
            if (Building* building = self.get()) building->Ring();
        };
    }
    _isInBuildingDict = std::make_unique<std::map<InstanceId, bool>>();
    int priority = Random::Range(200, 5000);
    int count = 0;
    for (const Ref<Resident>& ref : _residents) {
        Resident* resident = ref.get();
        if (resident == nullptr) continue;
        // Priorities count up from a random start, for example 1200, 1201, 1202, so the residents
        // of one building get different values.
        resident->Set(priority);
        resident->Init();
        resident->SetOwnerBuilding(this);
        _isInBuildingDict->emplace(resident->GetInstanceID(), true);
        ++priority;
        ++count;
    }
    // Two residents give 2 * 2 + 1 = 5; null references were skipped above and add nothing.
    _score = 2 * count + 1;
}

void Building::OpenDoor() {
    if (_doorAnim) _doorAnim->SetTrigger(OPEN_ANIM_HASH());
    _isClosed = false;
    // With two residents the worth falls to 1 here, then goes to 3 and 5 as CloseDoor is called
    // for each, which is the value Init set.
    _score = 1;
    if (_isInBuildingDict) {
        for (auto& [id, home] : *_isInBuildingDict) home = false;
    }
    DoorChanged.Invoke(*this, true);
}

void Building::CloseDoor(Resident* resident) {
    if (!_isInBuildingDict) return;
    if (resident != nullptr) (*_isInBuildingDict)[resident->GetInstanceID()] = true;
    _score += 2;
    ResidentHome.Invoke(*this, resident);
    // One resident still marked away keeps the door open, though the worth and the event above
    // have already counted this arrival.
    for (const auto& [id, home] : *_isInBuildingDict) {
        if (!home) return;
    }
    if (_doorAnim) {
        // An open trigger not yet consumed would stay set and could swing the door open again
        // after it closes.
        _doorAnim->ResetTrigger(OPEN_ANIM_HASH());
        _doorAnim->SetTrigger(CLOSE_ANIM_HASH());
    }
    _isClosed = true;
    DoorChanged.Invoke(*this, false);
}

void Building::Ring() {
    if (_bellAnim) _bellAnim->SetTrigger(RING_ANIM_HASH());
    if (_bellPs) _bellPs->Play();
    if (_isClosed) StartCoroutine(Co_Ring());
}

Routine Building::Co_Ring() {
    co_yield WaitForSeconds(Random::Range(MIN_OPEN_DELAY, MAX_OPEN_DELAY));
    OpenDoor();
    StartCoroutine(Co_WakeUp());
}

Routine Building::Co_WakeUp() {
    // Copied: the list may change while the routine waits.
    const std::vector<Ref<Resident>> residents = _residents;
    for (const Ref<Resident>& ref : residents) {
        // The waits add up: the third resident wakes after three delays of up to 0.3 seconds each.
        co_yield WaitForSeconds(Random::Range(0.0f, MAX_WAKE_DELAY));
        if (Resident* resident = ref.get()) resident->WakeUp();
    }
}
