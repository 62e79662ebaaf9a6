#include "Scripts/BellBoard.h"

#include "Scripts/Building.h"
#include "Scripts/Ditcher.h"
#include "Scripts/GameEvents.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(BellBoard)

using namespace engine;

int BellBoard::ENTER_ANIM_HASH() {
    static const int hash = Animator::StringToHash("Enter");
    return hash;
}

void BellBoard::VisitFields(FieldVisitor& v) {
    PlaceBase::VisitFields(v);
    Field(v, "_anim", _anim);
}

void BellBoard::SetOwnerBuilding(Building* building) { _ownerBuilding = Ref<Building>(building); }

void BellBoard::_Enter(CharacterBase* character) {
    if (_anim) _anim->SetTrigger(ENTER_ANIM_HASH());
    auto* ditcher = dynamic_cast<Ditcher*>(character);
    if (GameEvents::IsOn()) {
        const Building* building = _ownerBuilding.get();
        const int worth = building ? building->Score() : 0;
        // Pranksters are paid the worth; other figures only ring.
        const int paid = ditcher != nullptr && building != nullptr && !ditcher->IsRoundOver() ? worth : 0;
        GameEvents::Board(character, building, building != nullptr && building->IsClosed(), worth, paid);
    }
    if (ditcher != nullptr) {
        if (Building* building = _ownerBuilding.get()) ditcher->AddScore(building->Score());
    }
    if (OnEnter) OnEnter();
}
