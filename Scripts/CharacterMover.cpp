/*
 * Caches the hash of the movement flag and copies _isMoving to the animator, skipping the write
 * when there is no animator or PoseShows refuses.
 */
#include "Scripts/CharacterMover.h"

#include "Scripts/PoseShows.h"

CharacterMover::CharacterMover(engine::Transform* tf, engine::Animator* animator) : _animator(animator), _tf(tf) {}

int CharacterMover::MOVE_ANIM_HASH() {
    static const int hash = engine::Animator::StringToHash("is_moving");
    return hash;
}

void CharacterMover::ShowMoving() {
    engine::Animator* animator = _animator.get();
    if (animator != nullptr && PoseShows(*animator)) animator->SetBool(MOVE_ANIM_HASH(), _isMoving);
}
