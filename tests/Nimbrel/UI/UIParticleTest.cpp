/*
 * Checks that a UI component draws a particle system as flat quads on a canvas, four vertices per
 * live particle. The fixture puts a system, its renderer and the component under test on one box,
 * in that order. The geometry tests place a single particle by hand, which also marks the mesh
 * dirty, and read the vertices at once without running a frame. The last test lets the system emit
 * instead, and there nothing appears until Replay is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Nimbrel/UI/Util/UIParticle.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFixture.h"

using engine::ParticleSystem;
using engine::Vector2;
using engine::Vector3;
using Velmora::UI::Util::UIParticle;

namespace {

class UIParticleTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        auto* rt = MakeBox("Sparks", canvas, {0, 0}, {100, 100});
        system = rt->gameObject()->AddComponent<ParticleSystem>();
        // Stopped, cleared and with emission off, the system holds only the particles a test puts
        // there.
        system->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        system->emission().enabled = false;
        renderer = rt->gameObject()->AddComponent<engine::ParticleSystemRenderer>();
        sheet = engine::Texture2D::Create(4, 4);
        auto material = engine::Material::Create();
        material->SetMainTexture(sheet);
        renderer->SetSharedMaterial(material);
        ui = rt->gameObject()->AddComponent<UIParticle>();
    }
    // One live particle at (x, y) with the given life left of its start lifetime.
    void Place(Vector3 at, float remaining, float start, float size = 10.0f, float rotation = 0.0f) {
        ParticleSystem::Particle p;
        p.position = at;
        p.remainingLifetime = remaining;
        p.startLifetime = start;
        p.startSize = size;
        p.rotation = rotation;
        p.startColor = engine::Color(1, 0, 0, 1);
        // The list replaces the earlier particles, so the sheet test can place one per case and
        // still find four vertices.
        system->SetParticles({p});
        ui->SetVerticesDirty();
    }
    // Returns a reference to the mesh's own list, not a copy, so fetch it again after placing
    // another particle.
    const std::vector<engine::UIVertex>& Vertices() { return ui->mesh().vertices; }
    static Vector2 Uv(const engine::UIVertex& v) { return {v.uv0.x, v.uv0.y}; }

    engine::RectTransform* canvas = nullptr;
    ParticleSystem* system = nullptr;
    engine::ParticleSystemRenderer* renderer = nullptr;
    std::shared_ptr<engine::Texture2D> sheet;
    UIParticle* ui = nullptr;
};

TEST_F(UIParticleTest, TakesOverTheRendererAndItsTexture) {
    EXPECT_EQ(ui->Particle(), system);
    EXPECT_EQ(ui->ParticleRenderer(), renderer);
    EXPECT_FALSE(renderer->enabled());
    ASSERT_NE(ui->material(), nullptr);
    EXPECT_NE(ui->material(), renderer->sharedMaterial());  // a copy of its own
    EXPECT_EQ(ui->mainTexture(), sheet);

    // With no particle system beside it, the component falls back to the white texture and an
    // empty mesh.
    auto* bare = MakeBox("Bare", canvas, {0, 0}, {10, 10})->gameObject()->AddComponent<UIParticle>();
    EXPECT_EQ(bare->Particle(), nullptr);
    EXPECT_EQ(bare->mainTexture(), engine::Texture2D::whiteTexture());
    Tick();
    EXPECT_TRUE(bare->mesh().vertices.empty());
}

TEST_F(UIParticleTest, QuadCornersColourAndRotation) {
    Place({20, 30, 5}, 1, 1);
    const auto& v = Vertices();
    ASSERT_EQ(v.size(), 4u);
    // Size 10 puts the corners 5 away from (20, 30), going left bottom, left top, right top, right
    // bottom. The particle's z of 5 is dropped.
    EXPECT_EQ(v[0].position, Vector3(15, 25, 0));
    EXPECT_EQ(v[1].position, Vector3(15, 35, 0));
    EXPECT_EQ(v[2].position, Vector3(25, 35, 0));
    EXPECT_EQ(v[3].position, Vector3(25, 25, 0));
    EXPECT_EQ(v[0].color, engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(Uv(v[0]), Vector2(0, 0));
    EXPECT_EQ(Uv(v[2]), Vector2(1, 1));

    Place({0, 0, 0}, 1, 1, 10.0f, 90.0f);  // a quarter turn clockwise
    const auto& r = Vertices();
    // A clockwise quarter turn takes (x, y) to (y, -x), so the left bottom corner (-5, -5) lands
    // on (-5, 5).
    EXPECT_NEAR(r[0].position.x, -5.0f, 1e-5f);
    EXPECT_NEAR(r[0].position.y, 5.0f, 1e-5f);
    EXPECT_NEAR(r[1].position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(r[1].position.y, 5.0f, 1e-5f);
}

// Sheets of T x R tiles, whole-sheet animation linear over the life: row 0 is the top row.
TEST_F(UIParticleTest, TextureSheetFramesFromTheTopRow) {
    auto& ts = system->textureSheetAnimation();
    ts.enabled = true;
    struct Case {
        int tilesX, tilesY;
        float remaining, start;
        Vector2 leftBottom, rightTop;
    };
    // The frame is the elapsed share of life times the tile count, cut to a whole number: with 2 x
    // 2 tiles and 0.7 left, 0.3 * 4 = 1.2 gives frame 1. At start lifetime 0 the share counts as
    // 1, and 1 * 4 = 4 wraps to frame 0.
    const std::vector<Case> cases = {
        {2, 2, 1.0f, 1.0f, {0, 0.5f}, {0.5f, 1}},       // frame 0: top left
        {2, 2, 0.7f, 1.0f, {0.5f, 0.5f}, {1, 1}},       // frame 1: top right
        {2, 2, 0.4f, 1.0f, {0, 0}, {0.5f, 0.5f}},       // frame 2: bottom left
        {2, 2, 0.1f, 1.0f, {0.5f, 0}, {1, 0.5f}},       // frame 3
        {4, 1, 0.5f, 1.0f, {0.5f, 0}, {0.75f, 1}},      // a single row
        {0, -3, 0.5f, 1.0f, {0, 0}, {1, 1}},            // tiles below 1 count as 1
        {2, 2, 0.5f, 0.0f, {0, 0.5f}, {0.5f, 1}},       // start lifetime 0: at the end of life, wrapped
    };
    for (const Case& c : cases) {
        ts.numTilesX = c.tilesX;
        ts.numTilesY = c.tilesY;
        Place({0, 0, 0}, c.remaining, c.start);
        const auto& v = Vertices();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(Uv(v[0]).x, c.leftBottom.x, 1e-6f) << c.tilesX << "x" << c.tilesY << " " << c.remaining;
        EXPECT_NEAR(Uv(v[0]).y, c.leftBottom.y, 1e-6f) << c.tilesX << "x" << c.tilesY << " " << c.remaining;
        EXPECT_NEAR(Uv(v[2]).x, c.rightTop.x, 1e-6f) << c.tilesX << "x" << c.tilesY << " " << c.remaining;
        EXPECT_NEAR(Uv(v[2]).y, c.rightTop.y, 1e-6f) << c.tilesX << "x" << c.tilesY << " " << c.remaining;
        EXPECT_EQ(Uv(v[1]), Vector2(Uv(v[0]).x, Uv(v[2]).y));  // left top
    }
}

TEST_F(UIParticleTest, ShapeScalingDividesByTheCanvasFactorOrOneWithoutACanvas) {
    system->main().scalingMode = engine::ParticleSystemScalingMode::Shape;
    // Size 0 folds the four corners onto the particle's position, so vertex 0 shows the scaling
    // alone: 40 / 2 = 20.
    Place({40, 20, 0}, 1, 1, 0.0f);
    canvas->GetComponent<engine::Canvas>()->SetScaleFactor(2.0f);
    EXPECT_EQ(Vertices()[0].position, Vector3(20, 10, 0));
    system->main().scalingMode = engine::ParticleSystemScalingMode::Local;
    ui->SetVerticesDirty();
    EXPECT_EQ(Vertices()[0].position, Vector3(40, 20, 0));

    system->main().scalingMode = engine::ParticleSystemScalingMode::Shape;
    ui->transform()->SetParent(nullptr, false);  // no canvas above
    ui->SetVerticesDirty();
    EXPECT_EQ(Vertices()[0].position, Vector3(40, 20, 0));
}

TEST_F(UIParticleTest, AdvancesTheSystemItselfAndReplayRewinds) {
    system->emission().enabled = true;
    system->emission().rateOverTime = ParticleSystem::MinMaxCurve(50.0f);
    system->main().startSpeed = ParticleSystem::MinMaxCurve(0.0f);
    Tick(5);  // stopped: waits for Replay
    EXPECT_EQ(system->particleCount(), 0);
    ui->Replay();
    // The extra engine step adds at most one particle, 0.02 s * 50, hence the upper bound of 11.
    Tick(10);  // 0.2 s at 50 a second (the first frame is also stepped by the engine)
    EXPECT_GE(system->particleCount(), 10);
    EXPECT_LE(system->particleCount(), 11);
    EXPECT_EQ(Vertices().size(), 4u * static_cast<std::size_t>(system->particleCount()));
    EXPECT_TRUE(system->isPaused());  // only this component steps it
    ui->Replay();
    EXPECT_EQ(system->particleCount(), 0);
}

}  // namespace
