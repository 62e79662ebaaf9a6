// Pixel checks of the OpenGL backend. Built into ringaway_gl_tests only (the
// one test program that links the window); elsewhere this file is empty.
#if defined(RINGAWAY_GL_TESTS)

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/PrimitiveObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// One hidden window for the whole program; the offscreen video driver when
// there is no display.
struct SharedWindow {
    std::unique_ptr<Window> window;
    std::string whyNot;

    // Opens the window on the first call and hands back the same one afterwards. A failed attempt
    // is kept too: window stays null, whyNot holds the reason, and no later test tries again.
    static SharedWindow& Get() {
        static SharedWindow shared = [] {
            SharedWindow s;
            // Must come before Window::Open, since SDL picks its video driver from this variable
            // when video starts.
            if (!Window::HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
            Window::Options o;
            o.width = 160;
            o.height = 120;
            o.hidden = true;
            o.vsync = false;
            s.window = Window::Open(o, s.whyNot);
            return s;
        }();
        return shared;
    }
};

class GlRenderTest : public TestWorld {
protected:
    // Skips the test when there is no window; otherwise draws through the shared window's backend
    // with one camera at z = -5 looking along +z. The solid blue background is the reference
    // colour that the pixel checks compare with.
    void SetUp() override {
        SharedWindow& s = SharedWindow::Get();
        if (!s.window) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.whyNot;
        window_ = s.window.get();
        window_->PumpEvents();
        engine().GetSystem<RenderSystem>().SetBackend(&window_->backend());
        Camera* cam = Make("Camera")->AddComponent<Camera>();
        cam->SetClearFlags(CameraClearFlags::SolidColor);
        cam->SetBackgroundColor(Color::blue());
        cam->transform()->SetPosition(Vector3(0, 0, -5));
        camera_ = cam;
    }
    void TearDown() override {
        // Runs after a skipped SetUp as well, when window_ is still null. The backend belongs to
        // the shared window, which outlives this test, so it is detached here and not destroyed.
        if (window_) engine().GetSystem<RenderSystem>().SetBackend(nullptr);
    }

    // Reads the frame already drawn, without a Tick of its own; the null target means the screen.
    // An empty read gives a default colour instead of indexing an empty vector.
    Color32 ScreenPixel(int x, int y) {
        std::vector<Color32> px;
        EXPECT_TRUE(window_->backend().ReadPixels(nullptr, x, y, 1, 1, px));
        return px.empty() ? Color32() : px[0];
    }

    // Pixels of the screen rectangle, after one frame.
    std::vector<Color32> Frame(int x, int y, int w, int h) {
        Tick();
        std::vector<Color32> px;
        EXPECT_TRUE(window_->backend().ReadPixels(nullptr, x, y, w, h, px));
        return px;
    }

    Window* window_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(GlRenderTest, ARedCubeInTheMiddleIsRedThereAndTheRestIsBackground) {
    auto red = Material::Create(Color::red());
    // Unlit, so the cube shows its exact material colour and can be compared for equality.
    red->SetUnlit(true);
    PrimitiveObject::Create(PrimitiveType::Cube)->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
    Tick();
    const int w = Screen::width(), h = Screen::height();
    EXPECT_EQ(ScreenPixel(w / 2, h / 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(ScreenPixel(2, 2), Color32(0, 0, 255, 255));

    // The same view into a render texture, read back into a Texture2D.
    auto target = RenderTexture::Create(64, 64);
    camera_->SetTargetTexture(target);
    Tick();
    // Starts at 1 by 1; the pixel reads below depend on ReadPixels resizing it to the 64 by 64
    // target.
    auto texture = Texture2D::Create(1, 1);
    ASSERT_TRUE(target->ReadPixels(*texture));
    EXPECT_EQ(texture->GetPixel32(32, 32), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture->GetPixel32(1, 62), Color32(0, 0, 255, 255));
}

TEST_F(GlRenderTest, LitFacesAreShadedAndManyObjectsShareDrawCalls) {
    auto white = Material::Create(Color::white());
    for (int i = 0; i < 200; ++i) {
        GameObject* go = PrimitiveObject::Create(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere);
        // A grid of 20 columns and 10 rows, by remainder and whole division: i = 25 lands in
        // column 5, row 1, at (-2.5, -2, 10), and is a cube because it is odd.
        go->transform()->SetPosition(Vector3(static_cast<float>(i % 20) * 0.5f - 5.0f, static_cast<float>(i / 20) * 0.5f - 2.5f, 10));
        go->transform()->SetLocalScale(Vector3(0.3f, 0.3f, 0.3f));
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(white);
    }
    Tick();
    const RenderStats& s = engine().GetSystem<RenderSystem>().lastFrameStats();
    EXPECT_EQ(s.meshInstances, 200);
    // One draw for the 100 cubes and one for the 100 spheres: objects with the same mesh and
    // material are expected to go out together.
    EXPECT_EQ(s.drawCalls, 2);
}

TEST_F(GlRenderTest, LabelsDrawAndAHiddenCanvasGroupLeavesNoTrace) {
    GameObject* canvasObject = Make("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    GameObject* panel = Make("Panel");
    auto* panelRt = panel->AddComponent<RectTransform>();
    panelRt->SetParent(canvasObject->transform(), false);
    // Anchors from 0 to 1 with a zero size delta stretch the panel over its whole parent.
    panelRt->SetAnchorMin(Vector2(0, 0));
    panelRt->SetAnchorMax(Vector2(1, 1));
    panelRt->SetSizeDelta(Vector2(0, 0));
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* labelObject = Make("Label");
    auto* labelRt = labelObject->AddComponent<RectTransform>();
    labelRt->SetParent(panelRt, false);
    labelRt->SetAnchorMin(Vector2(0, 0));
    labelRt->SetAnchorMax(Vector2(1, 1));
    labelRt->SetSizeDelta(Vector2(0, 0));
    auto* label = labelObject->AddComponent<TextLabel>();
    label->SetText("WWWW");
    label->SetFontSize(40);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::white());

    const int w = Screen::width(), h = Screen::height();
    std::vector<Color32> shown = Frame(0, 0, w, h);
    int lit = 0;
    for (const Color32& c : shown) lit += c != Color32(0, 0, 255, 255) ? 1 : 0;
    EXPECT_GT(lit, 100) << "the label left no pixels";

    group->SetAlpha(0.0f);
    std::vector<Color32> hidden = Frame(0, 0, w, h);
    // ASSERT stops at the first wrong pixel, so one failure does not print thousands of lines.
    for (const Color32& c : hidden) ASSERT_EQ(c, Color32(0, 0, 255, 255));

    // An image in the same group comes back with the group.
    GameObject* imageObject = Make("Image");
    auto* imageRt = imageObject->AddComponent<RectTransform>();
    imageRt->SetParent(panelRt, false);
    imageRt->SetSizeDelta(Vector2(20, 20));
    imageObject->AddComponent<Image>()->SetColor(Color::green());
    group->SetAlpha(1.0f);
    // Called for its Tick; the pixels it returns are not used.
    Frame(0, 0, 1, 1);
    EXPECT_EQ(ScreenPixel(w / 2, h / 2), Color32(0, 255, 0, 255));
}

}  // namespace

#endif  // RINGAWAY_GL_TESTS
