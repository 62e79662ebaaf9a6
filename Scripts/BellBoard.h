#pragma once

#include <functional>

#include "Scripts/PlaceBase.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class Building;

// The board in front of a building: a prankster touching it is paid the
// building's worth, then the building's bell rings.
class BellBoard : public PlaceBase {
    ENGINE_CLASS(BellBoard, PlaceBase)
public:
    // A figure entered a board.
    struct Touch {
        const CharacterBase* who = nullptr;
        const Building* building = nullptr;  // the owner; none before Building::Init
        bool closed = false;                 // the building's door was closed
        int worth = 0;                       // the building's worth
        int paid = 0;                        // what the figure is paid: the worth, or 0
    };
    // Every entry, before the payment and the bell, so what they cause follows it.
    static inline engine::Event<const Touch&> Touched;

    Building* OwnerBuilding() const { return _ownerBuilding.get(); }
    void SetOwnerBuilding(Building* building);

    // Called after every entry.
    std::function<void()> OnEnter;

    static int ENTER_ANIM_HASH();

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    void _Enter(CharacterBase* character) override;
    void _Exit(CharacterBase* /*character*/) override {}

private:
    engine::Ref<Building> _ownerBuilding;
    engine::Ref<engine::Animator> _anim;
};
