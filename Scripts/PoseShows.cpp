#include "Scripts/PoseShows.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

bool PoseShows(const engine::Animator& animator) {
    if (animator.cullingMode() != engine::AnimatorCullingMode::CullUpdateTransforms || !engine::Engine::HasCurrent()) {
        return true;
    }
    const auto* system = engine::Engine::Current().FindSystem<engine::AnimationSystem>();
    return system == nullptr || system->drawing();
}
