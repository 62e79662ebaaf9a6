/*
 * Declares the bot together with the state classes that steer it. The states are nested so that
 * they can use the bot's private members directly: they read the target and minimum score, call
 * the searches and switch to one another's instances. One instance of each state lives as long as
 * the bot, so values kept in a state survive between visits unless it resets them.
 */
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Scripts/Ditcher.h"
#include "Scripts/FakePlayer/PlaceDetector.h"
#include "Scripts/Resident/EDetectType.h"
#include "Scripts/StateOwner.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

class BellBoard;
class FakePlayerMover;
class HidingPlace;

// A computer-driven prankster: rings the nearest bell worth ringing, wanders
// when there is none, and hides while a resident is after it.
class FakePlayer : public Ditcher, public StateOwner<FakePlayer> {
    ENGINE_CLASS(FakePlayer, Ditcher)
public:
    class StartingState;
    class IdleState;
    class WonderingState;
    class DitchingState;
    class RunningAwayState;
    class HidingState;
    class StunningState;

    static constexpr float START_WAIT = 3.0f;
    static constexpr float CHASE_RADIUS = 10.0f;
    static constexpr float HIDING_SEARCH_RADIUS = 20.0f;
    // Compared with the agent's remaining path distance, not the straight line to the target.
    static constexpr float ARRIVE_DISTANCE = 1.0f;
    static constexpr float LABEL_OFFSET_Y = 75.0f;
    static constexpr int NAME_COUNT = 102;
    static constexpr int FLAG_COUNT = 42;

    FakePlayer();
    ~FakePlayer() override;

    int FlagNum() const { return _flagNum; }
    void SetFlagNum(int value) { _flagNum = value; }

    bool CanDitch() const;
    bool IsBeingChased() const;
    HidingPlace* FindClosestHidingPlace() const;

    // Read-outs for the round and for tests.
    BellBoard* Target() const { return _target.get(); }
    BellBoard* LastDitchedBellBoard() const { return _lastDitchedBellBoard.get(); }
    int MinScore() const { return _minScore; }
    // False while no state is set; the state class must be complete where this is used.
    template <class S>
    bool IsIn() const {
        return dynamic_cast<const S*>(_currState) != nullptr;
    }
    engine::NavMeshAgent* Agent() const { return _agent.get(); }

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    std::unique_ptr<CharacterMover> _GetMover() override;
    void OnInitDitcher() override;
    void OnReleaseDitcher() override;
    void OnStun() override;
    void OnUpdate() override;

private:
    bool TryFindClosestBuilding(int score);
    bool IsArrived() const;
    // Null before initialisation, after release, or when no detector has that role.
    PlaceDetector* Detector(EDetectType type) const;
    void PlaceLabel();
    engine::Routine Co_Start();

    engine::Ref<engine::NavMeshAgent> _agent;
    std::vector<engine::Ref<PlaceDetector>> _detectors;
    engine::Ref<engine::Image> _flag;
    engine::Ref<engine::TextLabel> _tmp;
    // Written on arrival only; the next search skips this board, so the bot does not ring the same
    // one twice running.
    engine::Ref<BellBoard> _lastDitchedBellBoard;
    engine::Ref<BellBoard> _target;
    // Not owned; null until _GetMover has run.
    FakePlayerMover* _fakePlayerMover = nullptr;
    std::unique_ptr<std::map<EDetectType, engine::Ref<PlaceDetector>>> _detectorDict;
    int _flagNum = 1;
    // The lowest building score the bot accepts, drawn again on entering idle (unless chased) and
    // wondering.
    int _minScore = 0;
    std::unique_ptr<StartingState> _startingState;
    std::unique_ptr<IdleState> _idleState;
    std::unique_ptr<WonderingState> _wonderingState;
    std::unique_ptr<DitchingState> _ditchingState;
    std::unique_ptr<RunningAwayState> _runningAwayState;
    std::unique_ptr<HidingState> _hidingState;
    std::unique_ptr<StunningState> _stunningState;
    // The colliders of the last sphere query (kept for its capacity).
    mutable std::vector<engine::Collider*> _nearby;
};
