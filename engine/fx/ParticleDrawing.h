#pragma once

#include <memory>

#include "engine/render/DrawContributor.h"

namespace engine {

class Texture2D;

// Turns the live particles of every active ParticleSystem into camera-facing
// quads (size, rotation and colour of each particle, texture-sheet frames),
// systems from far to near, with a soft round dot as the texture. One
// instance hands the render system the particles (DrawOrder::kParticles).
class ParticleDrawing : public DrawContributor {
public:
    ParticleDrawing();

    // The particles on the camera's culling layers.
    void AddToView(const Camera& camera, RenderView& view, RenderStats& stats) override;
    // A 32 x 32 white dot fading to transparent at its rim.
    static const std::shared_ptr<Texture2D>& defaultTexture();
};

}  // namespace engine
