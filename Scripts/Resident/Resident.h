#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Scripts/CharacterBase.h"
#include "Scripts/Resident/DitcherDetector.h"
#include "Scripts/Resident/EDetectType.h"
#include "Scripts/StateOwner.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/navigation/NavMeshAgent.h"

class Building;
class Ditcher;
class ResidentMover;

// The occupant of a building: sleeps until the bell rings, then walks out,
// chases the nearest prankster it sees, kicks it and walks home again.
class Resident : public CharacterBase, public StateOwner<Resident> {
    ENGINE_CLASS(Resident, CharacterBase)
public:
    class SleepingState;
    class CluelessState;
    class ChasingState;
    class CatchingState;

    static constexpr float KICK_SPEED = 12.5f;
    static constexpr float MIN_SPEED = 6.0f;
    static constexpr float MAX_SPEED = 7.1f;
    static constexpr float FIRST_SEARCH_TIME = 3.0f;

    // The kick lands on the prankster, just before it is caught.
    static inline engine::Event<const Resident&, const Ditcher&> Caught;

    Resident();
    ~Resident() override;

    void Set(int agentPriorty);
    void WakeUp();
    void Sleep();
    bool IsInBuilding() const;

    Building* OwnerBuilding() const { return _ownerBuilding.get(); }
    void SetOwnerBuilding(Building* building);

    // Read-outs for the round and for tests.
    Ditcher* Target() const { return _target.get(); }
    bool IsSleeping() const;
    bool IsChasing() const;
    bool IsCatching() const;
    bool IsClueless() const;
    bool HaveCaughtDitcher() const { return _haveCaughtDitcher; }
    float WakeUpTime() const { return _wakeUpTime; }
    engine::NavMeshAgent* Agent() const { return _agent.get(); }

    static int KICK_ANIM_HASH();
    // Area mask bit of the navigation area "building"; 0 when that area is unknown.
    static int BuildingAreaMask();

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    std::unique_ptr<CharacterMover> _GetMover() override;
    void OnInit() override;
    void OnRelease() override;
    void OnUpdate() override;

private:
    // The prankster a chase would start after (the first search's volume until one was found, then the
    // chase volume's), or null; ChooseTarget makes it the target.
    Ditcher* ClosestToChase() const;
    Ditcher* ClosestIn(EDetectType type) const;
    void ChooseTarget(Ditcher* ditcher);
    bool CanChaseTarget();
    bool CanCatchTarget() const;
    DitcherDetector* Detector(EDetectType type) const;
    float RandomSpeed() const;

    engine::Ref<engine::NavMeshAgent> _agent;
    std::vector<engine::Ref<DitcherDetector>> _detectors;
    engine::Ref<engine::ParticleSystem> _angryPs;
    bool _haveFoundDitcher = false;
    bool _haveCaughtDitcher = false;
    bool _isStaying = false;
    engine::Ref<Ditcher> _target;
    ResidentMover* _residentMover = nullptr;
    float _wakeUpTime = 0.0f;
    std::unique_ptr<std::map<EDetectType, engine::Ref<DitcherDetector>>> _detectorDict;
    engine::Ref<Building> _ownerBuilding;
    std::unique_ptr<SleepingState> _sleepingState;
    std::unique_ptr<CluelessState> _cluelessState;
    std::unique_ptr<ChasingState> _chasingState;
    std::unique_ptr<CatchingState> _catchingState;
    // IsInBuilding's last answer: the same point, mask and mesh give the same one.
    struct InBuildingAnswer {
        bool valid = false;
        engine::Vector3 position;
        int mask = 0;
        int generation = 0;
        bool inBuilding = false;
    };
    mutable InBuildingAnswer _inBuilding;
};
