#include "Scripts/CharacterMover.h"

CharacterMover::CharacterMover(engine::Transform* tf, engine::Animator* animator) : _animator(animator), _tf(tf) {}

int CharacterMover::MOVE_ANIM_HASH() {
    static const int hash = engine::Animator::StringToHash("is_moving");
    return hash;
}
