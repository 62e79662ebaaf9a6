#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class Renderer;
}  // namespace engine

namespace ringaway_app {

// Which pieces of scenery stand between the camera and the player, and how
// see-through each is now: a piece whose surface the line of sight to the
// player passes through fades to SEE_THROUGH, and back to solid once it no
// longer covers the player, over FADE_TIME. Pieces low enough to lie under
// the player (ground, streets, markings) never fade.
class SceneryFade {
public:
    static constexpr float SEE_THROUGH = 0.28f;
    static constexpr float FADE_TIME = 0.25f;  // seconds from solid to see-through
    static constexpr float LOW = 0.6f;         // pieces whose top is below this stay solid

    // One step: `renderers` are the scene's, `skip` those that never fade
    // (the figures), `targets` the points of the player that must show.
    void Step(const std::vector<engine::Renderer*>& renderers,
              const std::unordered_set<const engine::Renderer*>& skip, const engine::Vector3& eye,
              const std::vector<engine::Vector3>& targets, float dt);
    // The pieces not fully solid now, with their alpha (1 is solid).
    const std::unordered_map<const engine::MeshRenderer*, float>& faded() const { return alpha_; }
    void Clear() { alpha_.clear(); }

private:
    std::unordered_map<const engine::MeshRenderer*, float> alpha_;
};

}  // namespace ringaway_app
