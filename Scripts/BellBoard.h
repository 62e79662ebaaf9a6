#pragma once

#include <functional>

#include "Scripts/PlaceBase.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

class Building;

// The board in front of a building: a prankster touching it is paid the
// building's worth, then the building's bell rings.
class BellBoard : public PlaceBase {
public:
    Building* OwnerBuilding() const { return _ownerBuilding.get(); }
    void SetOwnerBuilding(Building* building);

    // Called after every entry.
    std::function<void()> OnEnter;

    static int ENTER_ANIM_HASH();

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void _Enter(CharacterBase* character) override;
    void _Exit(CharacterBase* /*character*/) override {}

private:
    engine::Ref<Building> _ownerBuilding;
    engine::Ref<engine::Animator> _anim;
};
