/*
 * Asks the engine about drawing only when the culling mode is CullUpdateTransforms.
 */
#include "Scripts/PoseShows.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

bool PoseShows(const engine::Animator& animator) {
    return animator.cullingMode() != engine::AnimatorCullingMode::CullUpdateTransforms ||
           engine::Engine::CurrentDrawsFrames();
}
