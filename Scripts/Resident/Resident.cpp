/*
 * Holds the data and tests that the resident's four states share, and passes each update on to the
 * current state. WakeUp resets the flags and enters the clueless state; ClosestToChase and
 * ChooseTarget settle on a target, after which CanChaseTarget and CanCatchTarget decide whether
 * the chase goes on or ends in a kick. All of these tests reach the detection volumes through
 * _detectorDict, which is filled in OnInit and dropped in OnRelease.
 */
#include "Scripts/Resident/Resident.h"

#include "Scripts/Building.h"
#include "Scripts/Ditcher.h"
#include "Scripts/ProjectSettings.h"
#include "Scripts/Resident/CatchingState.h"
#include "Scripts/Resident/ChasingState.h"
#include "Scripts/Resident/CluelessState.h"
#include "Scripts/Resident/ResidentMover.h"
#include "Scripts/Resident/SleepingState.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"

ENGINE_COMPONENT(Resident)

using namespace engine;

Resident::Resident()
    : _sleepingState(std::make_unique<SleepingState>()),
      _cluelessState(std::make_unique<CluelessState>()),
      _chasingState(std::make_unique<ChasingState>()),
      _catchingState(std::make_unique<CatchingState>()) {
    SetIsMovable(true);
}

Resident::~Resident() = default;

int Resident::KICK_ANIM_HASH() {
    static const int hash = Animator::StringToHash("kick");
    return hash;
}

// An area at index 3 gives 1 << 3 = 8. With the result 0 the chasing state's mask edits change
// nothing.
int Resident::BuildingAreaMask() {
    const int area = NavMesh::GetAreaFromName(ProjectSettings::BUILDING_AREA_NAME);
    return area < 0 ? 0 : 1 << area;
}

void Resident::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_agent", _agent);
    Field(v, "_detectors", _detectors);
    Field(v, "_angryPs", _angryPs);
}

void Resident::SetOwnerBuilding(Building* building) { _ownerBuilding = Ref<Building>(building); }

float Resident::RandomSpeed() const { return Random::Range(MIN_SPEED, MAX_SPEED); }

void Resident::Set(int agentPriorty) {
    NavMeshAgent* agent = _agent.get();
    if (agent == nullptr) return;
    agent->SetAvoidancePriority(agentPriorty);
    agent->SetSpeed(RandomSpeed());
}

// The flags are set before the state changes, because the clueless state's Enter reads them.
void Resident::WakeUp() {
    _haveFoundDitcher = false;
    _haveCaughtDitcher = false;
    _isStaying = true;
    _wakeUpTime = 0.0f;
    SetState(_cluelessState.get());
}

void Resident::Sleep() { SetState(_sleepingState.get()); }

// Reuses the last answer while position, mask and mesh generation are all unchanged. Coordinates
// are compared exactly, so the slightest move leads to a new sample.
bool Resident::IsInBuilding() const {
    const int mask = BuildingAreaMask();
    NavMeshAgent* agent = _agent.get();
    if (mask == 0 || agent == nullptr) return false;
    const Vector3 position = agent->transform()->position();
    NavigationSystem* navigation = NavigationSystem::Current();
    if (navigation != nullptr) {
        navigation->EnsureBuilt();  // as the search would: the mesh may be due for a rebuild
        const InBuildingAnswer& last = _inBuilding;
        if (last.valid && last.mask == mask && last.generation == navigation->generation() &&
            last.position.x == position.x && last.position.y == position.y && last.position.z == position.z) {
            return last.inBuilding;
        }
    }
    NavMeshHit hit;
    // Inside means that the mesh has a point of the building area within 0.1 of the resident.
    const bool inBuilding = NavMesh::SamplePosition(position, hit, 0.1f, mask);
    if (navigation != nullptr) _inBuilding = {true, position, mask, navigation->generation(), inBuilding};
    return inBuilding;
}

bool Resident::IsSleeping() const { return _currState == _sleepingState.get(); }
bool Resident::IsClueless() const { return _currState == _cluelessState.get(); }
bool Resident::IsChasing() const { return _currState == _chasingState.get(); }
bool Resident::IsCatching() const { return _currState == _catchingState.get(); }

// The caller owns the mover; _residentMover merely points at it, which is why OnRelease sets it to
// null.
std::unique_ptr<CharacterMover> Resident::_GetMover() {
    auto mover = std::make_unique<ResidentMover>(transform(), animator(), _agent.get());
    _residentMover = mover.get();
    return mover;
}

void Resident::OnInit() {
    _detectorDict = std::make_unique<std::map<EDetectType, Ref<DitcherDetector>>>();
    for (const Ref<DitcherDetector>& detector : _detectors) {
        if (!detector) continue;
        // A second volume of the same role is a scene error: the first one stays.
        _detectorDict->emplace(detector->Type(), detector);
    }
    SetState(_sleepingState.get());
}

void Resident::OnRelease() {
    if (_detectorDict) _detectorDict->clear();
    _detectorDict.reset();
    _residentMover = nullptr;
}

void Resident::OnUpdate() {
    if (_currState == nullptr) return;
    // Counts time awake in any state but sleep; CanChaseTarget compares it with FIRST_SEARCH_TIME.
    if (_currState != _sleepingState.get()) _wakeUpTime += Time::deltaTime();
    _currState->Update();
}

DitcherDetector* Resident::Detector(EDetectType type) const {
    if (!_detectorDict) return nullptr;
    auto it = _detectorDict->find(type);
    return it == _detectorDict->end() ? nullptr : it->second.get();
}

// Compares squared distances, which order the same way as the distances themselves: 3 and 4 are
// compared as 9 and 16. The strict comparison keeps the earlier entrant on a tie.
Ditcher* Resident::ClosestIn(EDetectType type) const {
    DitcherDetector* detector = Detector(type);
    if (detector == nullptr) return nullptr;
    const Vector3 here = transform()->position();
    Ditcher* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [id, entry] : detector->DetectedDitchers()) {
        Ditcher* d = entry.ditcher.get();
        // Only a prankster the chase could end with a kick is worth choosing.
        if (d == nullptr || d->IsHiding() || d->IsCaught() || !d->CanStun()) continue;
        const float distance = (d->transform()->position() - here).sqrMagnitude();
        if (best == nullptr || distance < bestDistance) {
            best = d;
            bestDistance = distance;
        }
    }
    return best;
}

Ditcher* Resident::ClosestToChase() const {
    return ClosestIn(_haveFoundDitcher ? EDetectType::Chase : EDetectType::MoveToward);
}

void Resident::ChooseTarget(Ditcher* ditcher) {
    _target = Ref<Ditcher>(ditcher);
    _haveFoundDitcher = true;
}

// Not const, because a target that is already caught clears _haveFoundDitcher. The next search
// then uses the MoveToward volume again, and the clueless state heads for the board instead of
// staying put.
bool Resident::CanChaseTarget() {
    Ditcher* target = _target.get();
    if (target == nullptr || target->IsHiding()) return false;
    if (target->IsCaught()) {
        _haveFoundDitcher = false;
        return false;
    }
    if (!target->CanStun()) return false;
    // At 2 s awake the target must be in the MoveToward volume, from 3 s on in the Chase volume.
    const EDetectType role = _wakeUpTime < FIRST_SEARCH_TIME ? EDetectType::MoveToward : EDetectType::Chase;
    DitcherDetector* detector = Detector(role);
    return detector != nullptr && detector->Contains(target->Col());
}

// Without a Catch volume this stays false, and the chase runs until CanChaseTarget fails.
bool Resident::CanCatchTarget() const {
    Ditcher* target = _target.get();
    if (target == nullptr || target->IsHiding() || target->IsCaught() || !target->CanStun()) return false;
    DitcherDetector* detector = Detector(EDetectType::Catch);
    return detector != nullptr && detector->Contains(target->Col());
}
