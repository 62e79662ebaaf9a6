#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/UIVertex.h"

namespace Velmora::UI::Util {

// Draws the particle system on its object as UI quads: the system's own
// renderer is switched off and its texture moved onto this graphic; the system
// is advanced here, after each frame's work (a stopped system waits for Replay).
class UIParticle : public engine::MaskableGraphic {
    ENGINE_CLASS(UIParticle, engine::MaskableGraphic)
public:
    static constexpr float HALF_PI = 1.5707964f;

    bool WithChildren() const { return withChildren; }
    void SetWithChildren(bool value) { withChildren = value; }
    engine::ParticleSystem* Particle() const { return particle.get(); }
    engine::ParticleSystemRenderer* ParticleRenderer() const { return particleRenderer.get(); }
    // The material's main texture; white without one.
    std::shared_ptr<engine::Texture2D> mainTexture() const override;

    // Rewinds the system (and its children when WithChildren) and plays it.
    void Replay();

    void Awake() override;
    void LateUpdate() override;
    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    // A particle's position in this component's space.
    engine::Vector3 LocalPosition(const engine::ParticleSystem::Particle& p) const;
    float CanvasScale() const;

    std::array<engine::UIVertex, 4> quad;
    bool withChildren = true;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::ParticleSystemRenderer> particleRenderer;
    std::vector<engine::ParticleSystem::Particle> infos;
};

}  // namespace Velmora::UI::Util
