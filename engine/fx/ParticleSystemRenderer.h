#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// How the ParticleSystem on the same object is drawn: disabled, its particles
// are not drawn by the cameras (something else may draw them); its material's
// main texture, when it has one, replaces the default soft dot. A system with
// no renderer is drawn with the dot.
class ParticleSystemRenderer : public Renderer {
    ENGINE_CLASS(ParticleSystemRenderer, Renderer)
public:
    ~ParticleSystemRenderer() override;

    // Around the live particles in world space (the object's position when there are none).
    Bounds bounds() const override;
};

}  // namespace engine
