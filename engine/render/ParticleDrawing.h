#pragma once

#include <memory>

namespace engine {

class Camera;
class Texture2D;
struct QuadGeometry;
struct RenderStats;

// Turns the live particles of every active ParticleSystem into camera-facing
// quads (size, rotation and colour of each particle, texture-sheet frames),
// systems from far to near, with a soft round dot as the texture.
class ParticleDrawing {
public:
    static void AddParticles(const Camera& camera, QuadGeometry& quads, RenderStats& stats);
    // A 32 x 32 white dot fading to transparent at its rim.
    static const std::shared_ptr<Texture2D>& defaultTexture();
};

}  // namespace engine
