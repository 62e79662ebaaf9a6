#include <gtest/gtest.h>

#include <vector>

#include "app/SceneryFade.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/PrimitiveObject.h"
#include "support/TestWorld.h"

using namespace engine;
using ringaway_app::SceneryFade;

namespace {

class SceneryFadeTest : public testing_support::TestWorld {
protected:
    MeshRenderer* Box(const Vector3& at, const Vector3& size, PrimitiveType type = PrimitiveType::Cube) {
        GameObject* go = PrimitiveObject::Create(type);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(size);
        return go->GetComponent<MeshRenderer>();
    }
    float AlphaOf(const SceneryFade& fade, const MeshRenderer* r) {
        const auto it = fade.faded().find(r);
        return it == fade.faded().end() ? 1.0f : it->second;
    }
    const std::vector<Renderer*>& All() { return engine().GetSystem<RenderSystem>().renderers(); }

    // The camera above and behind the player at the origin.
    const Vector3 eye{0, 12, -10};
    const std::vector<Vector3> player{{0, 1, 0}};
};

TEST_F(SceneryFadeTest, WhatCoversThePlayerFadesAndComesBackWhenItNoLongerDoes) {
    MeshRenderer* canopy = Box({0, 6, -5}, {3, 2, 3});   // on the line of sight
    MeshRenderer* aside = Box({8, 3, -5}, {3, 6, 3});    // off it
    MeshRenderer* ground = Box({0, -0.1f, 0}, {80, 0.2f, 80});
    MeshRenderer* behind = Box({0, 2, 4}, {3, 4, 2});    // past the player
    // A ball whose box the line of sight crosses, while the ball itself passes it by.
    MeshRenderer* ball = Box({1.4f, 7.9f, -5}, {3, 3, 3}, PrimitiveType::Sphere);
    SceneryFade fade;
    for (int i = 0; i < 30; ++i) fade.Step(All(), {}, eye, player, 0.02f);
    EXPECT_FLOAT_EQ(AlphaOf(fade, canopy), SceneryFade::SEE_THROUGH);
    EXPECT_FLOAT_EQ(AlphaOf(fade, aside), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(fade, ground), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(fade, behind), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(fade, ball), 1.0f);

    // Halfway back after half the fade time, solid after all of it.
    canopy->transform()->SetPosition({20, 6, -5});
    fade.Step(All(), {}, eye, player, SceneryFade::FADE_TIME * 0.5f);
    EXPECT_NEAR(AlphaOf(fade, canopy), (1.0f + SceneryFade::SEE_THROUGH) * 0.5f, 1e-4f);
    fade.Step(All(), {}, eye, player, SceneryFade::FADE_TIME * 0.5f);
    EXPECT_FLOAT_EQ(AlphaOf(fade, canopy), 1.0f);
    EXPECT_TRUE(fade.faded().empty());

    ball->transform()->SetPosition({0.5f, 7.0f, -5});  // now the ball itself covers
    for (int i = 0; i < 30; ++i) fade.Step(All(), {}, eye, player, 0.02f);
    EXPECT_FLOAT_EQ(AlphaOf(fade, ball), SceneryFade::SEE_THROUGH);
}

TEST_F(SceneryFadeTest, SkippedRenderersNeverFade) {
    MeshRenderer* canopy = Box({0, 6, -5}, {3, 2, 3});
    SceneryFade fade;
    fade.Step(All(), {canopy}, eye, player, 1.0f);
    EXPECT_TRUE(fade.faded().empty());
}

}  // namespace
