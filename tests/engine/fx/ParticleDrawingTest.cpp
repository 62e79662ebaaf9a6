/*
 * Checks what ParticleDrawing adds to a camera's view for one system with two particles. The same
 * system is drawn without a renderer, with a textured one and with that renderer disabled, and the
 * quads and the particle count are compared each time. No frame is ticked, so the particles placed
 * in SetUp do not age between draws.
 */
#include "engine/fx/ParticleDrawing.h"

#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleSystem;

class ParticleDrawingTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        camera = Make("Camera")->AddComponent<engine::Camera>();
        camera->transform()->SetPosition({0, 0, -10});
        system = Make("Sparks")->AddComponent<ParticleSystem>();
        system->main().playOnAwake = false;
        ParticleSystem::Particle p;
        // Remaining equal to start lifetime means a particle at the very beginning of its life.
        p.remainingLifetime = p.startLifetime = 1.0f;
        system->SetParticles({p, p});
    }
    // Starts from an empty view on each call, so quads of an earlier draw cannot leak into the
    // next; callers pass fresh stats for the same reason.
    engine::RenderView Draw(engine::RenderStats& stats) {
        engine::RenderView view;
        engine::ParticleDrawing().AddToView(*camera, view, stats);
        return view;
    }

    engine::Camera* camera = nullptr;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleDrawingTest, ARendererChoosesTheTextureOrSwitchesTheSystemOff) {
    engine::RenderStats plain;
    engine::RenderView view = Draw(plain);
    EXPECT_EQ(plain.particles, 2);
    // Both particles share a texture and fit in one draw.
    ASSERT_EQ(view.quads.draws.size(), 1u);
    EXPECT_EQ(view.quads.draws[0].texture, engine::ParticleDrawing::defaultTexture());

    auto* renderer = system->gameObject()->AddComponent<engine::ParticleSystemRenderer>();
    auto material = engine::Material::Create();
    const auto texture = engine::Texture2D::Create(2, 2);
    material->SetMainTexture(texture);
    renderer->SetSharedMaterial(material);
    engine::RenderStats textured;
    view = Draw(textured);
    EXPECT_EQ(textured.particles, 2);
    EXPECT_EQ(view.quads.draws[0].texture, texture);

    renderer->SetEnabled(false);
    engine::RenderStats off;
    view = Draw(off);
    EXPECT_EQ(off.particles, 0);
    EXPECT_TRUE(view.quads.empty());
}

}  // namespace
