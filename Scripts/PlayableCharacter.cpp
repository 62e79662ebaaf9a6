#include "Scripts/PlayableCharacter.h"

#include "Scripts/PlayableMover.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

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

void PlayableCharacter::OnUpdate() {
    Camera* camera = Camera::main();
    if (camera == nullptr || !_rtf || !_pivot) return;
    const Vector3 p = camera->WorldToScreenPoint(_pivot->position());
    _rtf->SetPosition(Vector3(p.x, p.y + LABEL_OFFSET_Y, p.z));
}
