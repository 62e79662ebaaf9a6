/*
 * Builds a world-space box for the particles by taking a snapshot of them from the ParticleSystem
 * on the same object.
 */
#include "engine/fx/ParticleSystemRenderer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleSystem.h"

ENGINE_COMPONENT(engine::ParticleSystemRenderer)

namespace engine {

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

Bounds ParticleSystemRenderer::bounds() const {
    // The box starts as a point at the object, so it contains that position even when all
    // particles are far away.
    Bounds b(transform()->position(), Vector3::zero());
    const auto* system = GetComponent<ParticleSystem>();
    if (system == nullptr) return b;
    std::vector<ParticleSystem::Particle> particles;
    system->GetParticles(particles);
    for (const auto& p : particles) b.Encapsulate(system->GetWorldPosition(p));
    return b;
}

}  // namespace engine
