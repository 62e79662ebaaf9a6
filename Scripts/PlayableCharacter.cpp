/*
 * Fills in the player's side of Ditcher: a mover driven by pointer input, a sound for the bell if
 * one is set, and a label placed anew on each update.
 */
#include "Scripts/PlayableCharacter.h"

#include "Scripts/PlayableMover.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(PlayableCharacter)

using namespace engine;

void PlayableCharacter::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_audio", _audio);
}

std::unique_ptr<CharacterMover> PlayableCharacter::_GetMover() {
    return std::make_unique<PlayableMover>(transform(), animator());
}

void PlayableCharacter::OnBell() {
    if (_audio) _audio->Play();
}

void PlayableCharacter::OnUpdate() { FollowLabel(LABEL_OFFSET_Y); }
