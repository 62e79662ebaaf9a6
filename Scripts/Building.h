#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Scripts/BehaviourBase.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fx/ParticleSystem.h"

class BellBoard;
class Resident;

// A house with a bell board and residents. Its worth is 2 x residents + 1
// while closed, 1 when the door opens, and +2 per resident that comes home.
class Building : public BehaviourBase {
    ENGINE_CLASS(Building, BehaviourBase)
public:
    static constexpr float MIN_OPEN_DELAY = 0.1f;
    static constexpr float MAX_OPEN_DELAY = 0.75f;
    static constexpr float MAX_WAKE_DELAY = 0.3f;

    // The door opened (true) or closed; Score() is already the new worth.
    static inline engine::Event<const Building&, bool> DoorChanged;
    // A resident got home (as CloseDoor was told); Score() is already the raised worth.
    static inline engine::Event<const Building&, const Resident*> ResidentHome;

    void Init();
    void OpenDoor();
    void CloseDoor(Resident* resident);

    int Score() const { return _score; }
    void SetScore(int value) { _score = value; }
    bool IsClosed() const { return _isClosed; }
    BellBoard* GetBellBoard() const { return _bellBoard.get(); }
    engine::Transform* BellBoardTf() const;
    const std::vector<engine::Ref<Resident>>& Residents() const { return _residents; }
    // Whether the resident is marked at home; false for strangers.
    bool IsAtHome(const Resident* resident) const;

    static int RING_ANIM_HASH();
    static int OPEN_ANIM_HASH();
    static int CLOSE_ANIM_HASH();

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void Ring();
    engine::Routine Co_Ring();
    engine::Routine Co_WakeUp();

    engine::Ref<BellBoard> _bellBoard;
    engine::Ref<engine::Animator> _bellAnim;
    engine::Ref<engine::ParticleSystem> _bellPs;
    engine::Ref<engine::Animator> _doorAnim;
    std::vector<engine::Ref<Resident>> _residents;
    std::unique_ptr<std::map<engine::InstanceId, bool>> _isInBuildingDict;
    bool _isClosed = true;
    int _score = 1;
};
