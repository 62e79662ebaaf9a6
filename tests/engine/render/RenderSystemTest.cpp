/*
 * Runs whole frames through the render system and checks what it draws: batch counts, drawing
 * order, pixels in a render texture and the calls made to draw contributors. Tests build a small
 * scene with MakeCamera and MakeShape, call Tick, then read the frame's statistics, a view built
 * by hand or the pixels. For contributors, the sprites come first, then each contributor's view
 * part in draw order, then the overlays in the same order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContributor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/PrimitiveObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class RenderSystemTest : public TestWorld {
protected:
    // The screen size is static state outside the fixture, so the destructor resets it for the
    // tests that follow. The overlay notes below expect this 450 x 800.
    RenderSystemTest() { Screen::SetSize(450, 800); }
    ~RenderSystemTest() override { Screen::Reset(); }

    RenderSystem& system() { return engine().GetSystem<RenderSystem>(); }

    Camera* MakeCamera(const Vector3& position, const Vector3& lookAt) {
        Camera* cam = Make("Camera")->AddComponent<Camera>();
        // Position first: LookAt turns the camera from where it stands at that moment.
        cam->transform()->SetPosition(position);
        cam->transform()->LookAt(lookAt);
        return cam;
    }

    MeshRenderer* MakeShape(PrimitiveType type, const Vector3& position, std::shared_ptr<Material> material) {
        GameObject* go = PrimitiveObject::Create(type);
        go->transform()->SetPosition(position);
        auto* r = go->GetComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
};

TEST_F(RenderSystemTest, HundredsOfObjectsDrawInAFewInstancedCalls) {
    MakeCamera(Vector3(0, 30, -40), Vector3(0, 0, 0));
    std::shared_ptr<Material> paints[3] = {Material::Create(Color::red()), Material::Create(Color::green()),
                                           Material::Create(Color::blue())};
    for (int i = 0; i < 300; ++i) {
        // Fills a grid with x from -10 to 9 and z from 0 to 14, in view of the camera. The three
        // paints take turns, yet the cubes must end up in one batch, so colour does not split it.
        MakeShape(PrimitiveType::Cube, Vector3(static_cast<float>(i % 20 - 10), 0, static_cast<float>(i / 20)),
                  paints[i % 3]);
    }
    for (int i = 0; i < 100; ++i) {
        auto* r = MakeShape(PrimitiveType::Sphere, Vector3(static_cast<float>(i % 10), 2, static_cast<float>(i / 10)),
                            paints[0]);
        r->material()->SetColor(Color(0.01f * i, 0.5f, 0.5f));  // a copy per renderer, still one batch
    }
    // Outside the view, and on a layer the camera does not draw.
    MakeShape(PrimitiveType::Cube, Vector3(0, 0, -100), paints[0]);
    MakeShape(PrimitiveType::Cube, Vector3(0, 0, 0), paints[0])->gameObject()->SetLayer(5);
    // Clears bit 5 and keeps the other layers. The cube on layer 5 appears neither among the
    // instances nor in the culled count.
    Camera::main()->SetCullingMask(~(1 << 5));
    Tick();

    const RenderStats& s = system().lastFrameStats();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.meshInstances, 400);
    // One batch for the cube mesh and one for the sphere mesh.
    EXPECT_EQ(s.meshBatches, 2);
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.culled, 1);
    // 3600 + 72000 = 75600; the two cubes that are not drawn add nothing.
    EXPECT_EQ(s.triangles, 300 * 12 + 100 * 720);
}

TEST_F(RenderSystemTest, ViewSortsBlendedMeshesAndSpritesFarToNear) {
    Camera* cam = MakeCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
    auto glass = Material::Create(Color(1, 1, 1, 0.5f));
    // The near cube is made first, so plain creation order would fail. From z = -10 the cubes are
    // 10 and 15 units away.
    MakeShape(PrimitiveType::Cube, Vector3(0, 0, 0), glass)->gameObject()->SetName("near");
    MakeShape(PrimitiveType::Cube, Vector3(0, 0, 5), glass)->gameObject()->SetName("far");
    auto texture = Texture2D::Create(8, 8);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f));
    // Order 2 is created before order 1 for the same reason: the red sprite must come first by
    // sorting order, not by age.
    for (int order : {2, 1}) {
        auto* sr = Make("sprite")->AddComponent<SpriteRenderer>();
        sr->SetSprite(sprite);
        sr->SetSortingOrder(order);
        sr->SetColor(order == 1 ? Color::red() : Color::green());
    }
    Tick();
    RenderView view;
    RenderStats stats;
    // Builds the view directly, so the lists can be inspected instead of just the frame's totals.
    system().BuildView(*cam, view, stats);
    ASSERT_EQ(view.transparent.size(), 1u);  // same mesh and look: merged, far one first
    ASSERT_EQ(view.transparent[0].instances.size(), 2u);
    EXPECT_NEAR(view.transparent[0].instances[0].model.GetPosition().z, 5.0f, 1e-5f);
    // Four vertices per sprite. Both use one texture, so they share a single draw.
    ASSERT_EQ(view.quads.vertices.size(), 8u);
    EXPECT_EQ(view.quads.vertices[0].color, Color32(Color::red()));  // lower sorting order first
    EXPECT_EQ(view.quads.draws.size(), 1u);
    EXPECT_EQ(stats.sprites, 2);
}

TEST_F(RenderSystemTest, HeadlessCameraDrawsIntoItsRenderTexture) {
    Camera* cam = MakeCamera(Vector3(0, 0, -5), Vector3(0, 0, 0));
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::blue());
    auto target = RenderTexture::Create(64, 48);
    cam->SetTargetTexture(target);
    auto red = Material::Create(Color::red());
    // Unlit, so the centre pixel can be compared with exact red.
    red->SetUnlit(true);
    MakeShape(PrimitiveType::Cube, Vector3(0, 0, 0), red);
    auto lit = Material::Create(Color::white());
    MakeShape(PrimitiveType::Sphere, Vector3(2.5f, 0, 0), lit);
    Tick();

    // Starts at 1 x 1; reading the whole target resizes it to 64 x 48.
    auto texture = Texture2D::Create(1, 1);
    ASSERT_TRUE(target->ReadPixels(*texture));
    ASSERT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->GetPixel32(32, 24), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture->GetPixel32(1, 1), Color32(0, 0, 255, 255));
    // The lit sphere is grey-white: brighter than ambient, no channel dominating.
    Color32 sphere = texture->GetPixel32(32 + 16, 24);
    EXPECT_GT(sphere.r, 90);
    EXPECT_NEAR(sphere.r, sphere.g, 30);

    // A part of it, into a bigger texture.
    auto part = Texture2D::Create(4, 4);
    // Copies the 2 x 2 block at (30, 22), inside the red cube, to (1, 1) in the texture. Pixel (0,
    // 0) lies outside the copied block and stays clear.
    ASSERT_TRUE(target->ReadPixels(*part, Rect(30, 22, 2, 2), 1, 1));
    EXPECT_EQ(part->GetPixel32(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(part->GetPixel32(0, 0), Color32(0, 0, 0, 0));

    // Out of range is an error, not a crash.
    EXPECT_FALSE(target->ReadPixels(*part, Rect(100, 100, 4, 4)));
    // Exactly one error also means that the two reads before it logged none.
    EXPECT_EQ(log().Count(LogType::Error), 1u);
}

// Notes each call and what the view held when it came.
class NotingContributor : public DrawContributor {
public:
    NotingContributor(int order, std::string name, std::vector<std::string>& notes)
        : DrawContributor(order), name_(std::move(name)), notes_(notes) {}
    void AddToView(const Camera& camera, RenderView& view, RenderStats&) override {
        // The vertex count shows what was already in the view: 4 means the one sprite was added
        // before the contributor was called.
        notes_.push_back(name_ + " view " + camera.gameObject()->name() + " after " +
                         std::to_string(view.quads.vertices.size()) + " vertices");
    }
    void AddToOverlay(OverlayView& overlay, RenderStats&) override {
        notes_.push_back(name_ + " overlay " + std::to_string(overlay.width) + "x" + std::to_string(overlay.height));
    }

private:
    std::string name_;
    // A reference, so the list must outlive the contributor. In the test below it is declared
    // before them and therefore destroyed after them.
    std::vector<std::string>& notes_;
};

TEST_F(RenderSystemTest, ContributorsAddAfterTheSpritesInDrawOrderUntilTheyGo) {
    // The particles and the canvases are contributors of their own folders.
    std::vector<int> orders;
    for (const DrawContributor* c : DrawContributor::All()) orders.push_back(c->drawOrder());
    EXPECT_EQ(orders, (std::vector<int>{DrawOrder::kParticles, DrawOrder::kCanvases}));

    std::vector<std::string> notes;
    // Created out of order on purpose. Constructing a contributor is enough to list it, and All()
    // must sort by draw order.
    auto late = std::make_unique<NotingContributor>(DrawOrder::kCanvases + 1, "late", notes);
    auto early = std::make_unique<NotingContributor>(DrawOrder::kParticles - 1, "early", notes);
    auto between = std::make_unique<NotingContributor>(DrawOrder::kParticles, "between", notes);
    orders.clear();
    for (const DrawContributor* c : DrawContributor::All()) orders.push_back(c->drawOrder());
    EXPECT_EQ(orders, (std::vector<int>{DrawOrder::kParticles - 1, DrawOrder::kParticles, DrawOrder::kParticles,
                                        DrawOrder::kCanvases, DrawOrder::kCanvases + 1}));
    // Index 0 is early, 1 the particles' own contributor and 2 between, which has the same order
    // but came later.
    EXPECT_EQ(DrawContributor::All()[2], between.get());  // equal orders: in the order they came

    MakeCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
    auto sprite = Sprite::Create(Texture2D::Create(8, 8), Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f));
    Make("sprite")->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    Tick();
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "early view Camera after 4 vertices", "between view Camera after 4 vertices",
                         "late view Camera after 4 vertices", "early overlay 450x800", "between overlay 450x800",
                         "late overlay 450x800"}));

    // Destroying a contributor takes it off the list: five become three, and the next frame calls
    // early but not these two.
    between.reset();
    late.reset();
    notes.clear();
    Tick();
    EXPECT_EQ(notes, (std::vector<std::string>{"early view Camera after 4 vertices", "early overlay 450x800"}));
    EXPECT_EQ(DrawContributor::All().size(), 3u);
}

}  // namespace
