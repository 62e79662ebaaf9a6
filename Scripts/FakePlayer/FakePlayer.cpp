/*
 * Sets up a bot, runs its current state and answers the questions the states ask before they
 * switch. Initialisation picks a name, speed and flag, then starts a coroutine that enters the
 * first state after a delay; from then on the update hook runs whichever state is current. The
 * states share the target board, the last board rung and the minimum score through this object,
 * and they rely on its chase test, arrival test and two searches.
 */
#include "Scripts/FakePlayer/FakePlayer.h"

#include <string>

#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/FakePlayer/DitchingState.h"
#include "Scripts/FakePlayer/FakePlayerMover.h"
#include "Scripts/FakePlayer/HidingState.h"
#include "Scripts/FakePlayer/IdleState.h"
#include "Scripts/FakePlayer/RunningAwayState.h"
#include "Scripts/FakePlayer/StartingState.h"
#include "Scripts/FakePlayer/StunningState.h"
#include "Scripts/FakePlayer/WonderingState.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/ProjectSettings.h"
#include "Scripts/Resident/Resident.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/YieldInstructions.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"

ENGINE_COMPONENT(FakePlayer)

using namespace engine;

FakePlayer::FakePlayer()
    : _startingState(std::make_unique<StartingState>()),
      _idleState(std::make_unique<IdleState>()),
      _wonderingState(std::make_unique<WonderingState>()),
      _ditchingState(std::make_unique<DitchingState>()),
      _runningAwayState(std::make_unique<RunningAwayState>()),
      _hidingState(std::make_unique<HidingState>()),
      _stunningState(std::make_unique<StunningState>()) {
    SetIsMovable(true);
}

// Defaulted here rather than in the header because the unique_ptr members need the complete state
// classes, which only this file includes.
FakePlayer::~FakePlayer() = default;

void FakePlayer::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_agent", _agent);
    Field(v, "_detectors", _detectors);
    Field(v, "_flag", _flag);
    Field(v, "_tmp", _tmp);
}

// The caller owns the mover; _fakePlayerMover is only a borrowed pointer to it, kept so that the
// states can reach the bot's own methods.
std::unique_ptr<CharacterMover> FakePlayer::_GetMover() {
    auto mover = std::make_unique<FakePlayerMover>(transform(), animator(), _agent.get());
    _fakePlayerMover = mover.get();
    return mover;
}

void FakePlayer::OnInitDitcher() {
    _name = static_cast<EFakeDitcherName>(Random::Range(1, NAME_COUNT + 1));
    if (_tmp) _tmp->SetText(EnumName(_name));
    if (NavMeshAgent* agent = _agent.get()) {
        agent->SetSpeed(Random::Range(5.5f, 6.5f));
        // The priority is the name's number, so bots with different names get different
        // priorities.
        agent->SetAvoidancePriority(static_cast<int>(_name));
    }
    _detectorDict = std::make_unique<std::map<EDetectType, Ref<PlaceDetector>>>();
    for (const Ref<PlaceDetector>& detector : _detectors) {
        if (!detector) continue;
        // A second volume of the same role is a scene error: the first one stays.
        _detectorDict->emplace(detector->Type(), detector);
    }
    // The label stays hidden until Co_Start shows it.
    if (_rtf) _rtf->gameObject()->SetActive(false);
    _flagNum = Random::Range(1, FLAG_COUNT + 1);
    if (_flag) {
        // A missing picture leaves the flag empty and hidden.
        std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>("CountryFlag/CountryFlag" + std::to_string(_flagNum));
        // The null test has to come before the move, after which sprite may be empty.
        _flag->SetEnabled(sprite != nullptr);
        _flag->SetSprite(std::move(sprite));
    }
    StartCoroutine(Co_Start());
}

void FakePlayer::OnReleaseDitcher() {
    if (_detectorDict) _detectorDict->clear();
    _detectorDict.reset();
}

void FakePlayer::OnStun() { SetState(_stunningState.get()); }

void FakePlayer::OnUpdate() {
    // There may be no state yet, since Co_Start sets the first one only after its waits.
    if (_currState) _currState->Update();
    PlaceLabel();
}

void FakePlayer::PlaceLabel() { FollowLabel(LABEL_OFFSET_Y); }

// The second wait is random, so bots set up together do not all set off at once: the first state
// begins about 3.1 to 4.5 seconds after the start, in scaled or unscaled time as WaitForSeconds
// counts it.
Routine FakePlayer::Co_Start() {
    co_yield WaitForSeconds(START_WAIT);
    if (_rtf) _rtf->gameObject()->SetActive(true);
    co_yield WaitForSeconds(Random::Range(0.1f, 1.5f));
    SetState(_startingState.get());
}

// Without a mover the bot never counts as arrived.
bool FakePlayer::IsArrived() const {
    return _fakePlayerMover != nullptr && _fakePlayerMover->RemainingDistance() <= ARRIVE_DISTANCE;
}

PlaceDetector* FakePlayer::Detector(EDetectType type) const {
    if (!_detectorDict) return nullptr;
    auto it = _detectorDict->find(type);
    return it == _detectorDict->end() ? nullptr : it->second.get();
}

// Asked again during the run, because the building's score may have changed since the board was
// chosen. With _minScore 3, a building that has dropped to 2 ends the run.
bool FakePlayer::CanDitch() const {
    BellBoard* target = _target.get();
    if (target == nullptr) return false;
    Building* building = target->OwnerBuilding();
    return building != nullptr && building->Score() >= _minScore;
}

namespace {
// The mask of the residents' layer. Layer names are unique, so the layer found
// last is looked up again only once it no longer bears the name.
int ResidentLayerMask() {
    static int layer = -1;
    if (layer < 0 || LayerMask::LayerToName(layer) != ProjectSettings::RESIDENT_LAYER_NAME) {
        layer = LayerMask::NameToLayer(ProjectSettings::RESIDENT_LAYER_NAME);
    }
    // Layer 8 gives 1 << 8 = 256. The shift is unsigned so that layer 31 does not overflow a
    // signed int, and an unknown layer gives 0, which the caller takes as no one to look for.
    return layer < 0 ? 0 : static_cast<int>(1u << static_cast<unsigned>(layer));
}
}  // namespace

// A resident counts as a chaser when it is within CHASE_RADIUS, has an owner building and is
// outside it. The Resident component is looked for on the collider's parent, so a collider without
// a parent is passed over.
bool FakePlayer::IsBeingChased() const {
    const int mask = ResidentLayerMask();
    if (mask == 0) return false;
    Physics::OverlapSphereNonAlloc(transform()->position(), CHASE_RADIUS, _nearby, mask);
    for (Collider* col : _nearby) {
        Transform* parent = col->transform()->parent();
        if (parent == nullptr) continue;
        Resident* resident = parent->gameObject()->GetComponent<Resident>();
        if (resident != nullptr && resident->OwnerBuilding() != nullptr && !resident->IsInBuilding()) return true;
    }
    return false;
}

// Searches all layers and returns null when no hiding place is in range. On equal distances the
// one found first stays, and a place met through several colliders does no harm.
HidingPlace* FakePlayer::FindClosestHidingPlace() const {
    const Vector3 here = transform()->position();
    HidingPlace* best = nullptr;
    float bestDistance = 0.0f;
    Physics::OverlapSphereNonAlloc(here, HIDING_SEARCH_RADIUS, _nearby);
    for (Collider* col : _nearby) {
        PlaceBase* place = nullptr;
        if (!PlaceBase::TryGetPlace(col, place)) continue;
        auto* hiding = dynamic_cast<HidingPlace*>(place);
        if (hiding == nullptr) continue;
        const float distance = Vector3::Distance(hiding->transform()->position(), here);
        if (best == nullptr || distance < bestDistance) {
            best = hiding;
            bestDistance = distance;
        }
    }
    return best;
}

// Picks the nearest detected board whose building scores at least the given value, leaving out the
// one rung last. With score 3, a board 4 units away scoring 2 loses to one 9 units away scoring 3.
// On failure _target keeps its old value.
bool FakePlayer::TryFindClosestBuilding(int score) {
    PlaceDetector* detector = Detector(EDetectType::MoveToward);
    if (detector == nullptr) return false;
    const Vector3 here = transform()->position();
    BellBoard* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [id, entry] : detector->DetectedPlaces()) {
        auto* board = dynamic_cast<BellBoard*>(entry.place.get());
        if (board == nullptr || board == _lastDitchedBellBoard.get()) continue;
        Building* building = board->OwnerBuilding();
        if (building == nullptr || building->Score() < score) continue;
        // Squared distances keep the same order as real ones, so no square root is needed.
        const float distance = (board->transform()->position() - here).sqrMagnitude();
        if (best == nullptr || distance < bestDistance) {
            best = board;
            bestDistance = distance;
        }
    }
    if (best == nullptr) return false;
    _target = best;
    return true;
}
