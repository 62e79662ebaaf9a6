/*
 * Turns a figure's entry into an animator trigger, a Touched event, a possible payment and the
 * OnEnter callback, in that order.
 */
#include "Scripts/BellBoard.h"

#include "Scripts/Building.h"
#include "Scripts/Ditcher.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(BellBoard)

using namespace engine;

int BellBoard::ENTER_ANIM_HASH() {
    static const int hash = Animator::StringToHash("Enter");
    return hash;
}

void BellBoard::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_anim", _anim);
}

void BellBoard::SetOwnerBuilding(Building* building) { _ownerBuilding = Ref<Building>(building); }

void BellBoard::_Enter(CharacterBase* character) {
    if (_anim) _anim->SetTrigger(ENTER_ANIM_HASH());
    const Building* building = _ownerBuilding.get();
    const int worth = building != nullptr ? building->Score() : 0;
    // Pranksters are paid the worth; other figures only ring.
    auto* ditcher = dynamic_cast<Ditcher*>(character);
    // A worth of 5 pays 5 to a prankster still in the round. Without an owner, or once the
    // prankster's round is over, payee stays null and the event reports 0 paid.
    Ditcher* payee = building != nullptr && ditcher != nullptr && ditcher->AcceptsScore(worth) ? ditcher : nullptr;
    Touched.Invoke({character, building, building != nullptr && building->IsClosed(), worth, payee ? worth : 0});
    if (payee != nullptr) payee->AddScore(worth);
    if (OnEnter) OnEnter();
}
