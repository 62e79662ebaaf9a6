#include "Scripts/CharacterMover.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"

CharacterMover::CharacterMover(engine::Transform* tf, engine::Animator* animator) : _animator(animator), _tf(tf) {}

int CharacterMover::MOVE_ANIM_HASH() {
    static const int hash = engine::Animator::StringToHash("is_moving");
    return hash;
}

void CharacterMover::ShowMoving() {
    engine::Animator* animator = _animator.get();
    if (animator == nullptr) return;
    if (animator->cullingMode() == engine::AnimatorCullingMode::CullUpdateTransforms && engine::Engine::HasCurrent()) {
        const auto* system = engine::Engine::Current().FindSystem<engine::AnimationSystem>();
        if (system != nullptr && !system->drawing()) return;
    }
    animator->SetBool(MOVE_ANIM_HASH(), _isMoving);
}
