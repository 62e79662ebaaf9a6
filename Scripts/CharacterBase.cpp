/*
 * Drives a figure's life: Init builds the mover through _GetMover before calling OnInit, Update
 * ticks it while movement is allowed, and Release undoes both in reverse order. Trigger contacts
 * are looked up as places first and as pranksters second.
 */
#include "Scripts/CharacterBase.h"

#include "Scripts/Ditcher.h"
#include "Scripts/PlaceBase.h"
#include "engine/core/FieldVisitor.h"

using namespace engine;

void CharacterBase::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_animator", _animator);
}

void CharacterBase::Init() {
    // The body's pose only shows: nothing reads it.
    if (_animator) _animator->SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    _mover = _GetMover();
    if (_mover) _mover->_Init();
    OnInit();
}

void CharacterBase::Release() {
    // Called while the mover still exists, so an override can still reach it through mover().
    OnRelease();
    if (_mover) _mover->_Release();
    _mover.reset();
}

void CharacterBase::Update() {
    if (_isMovable && _mover) _mover->_Update();
    OnUpdate();
}

void CharacterBase::OnTriggerEnter(Collider& other) {
    PlaceBase* place = nullptr;
    if (PlaceBase::TryGetPlace(&other, place)) {
        place->Enter(this);
        OnEnterPlace(place);
        return;
    }
    Ditcher* ditcher = nullptr;
    if (Ditcher::TryGetDitcher(&other, ditcher)) OnEncounterDitcher(ditcher);
}

void CharacterBase::OnTriggerExit(Collider& other) {
    PlaceBase* place = nullptr;
    if (PlaceBase::TryGetPlace(&other, place)) {
        place->Exit(this);
        OnExitPlace(place);
    }
}
