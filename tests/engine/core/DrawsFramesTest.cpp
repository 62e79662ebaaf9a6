#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class DrawsFramesTest : public ui_test::UiFixture {};

// One setting of the engine says whether frames are drawn; the renderer and
// the interface's draw list follow it (the animators, particles and guide
// marks are checked with their own tests).
TEST_F(DrawsFramesTest, RendererAndInterfaceFollowTheEnginesSetting) {
    EXPECT_TRUE(engine().drawsFrames());
    EXPECT_TRUE(Engine::CurrentDrawsFrames());
    RenderSystem& render = engine().GetSystem<RenderSystem>();
    UISystem& ui = engine().GetSystem<UISystem>();
    RectTransform* canvas = MakeCanvas();
    MakeWith<Image>("First", canvas, {0, 0}, {100, 100});
    Tick();
    const int drawn = render.frameCount();
    ASSERT_EQ(ui.drawList().size(), 1u);
    EXPECT_EQ(ui.drawList()[0].vertices.size(), 4u);

    engine().SetDrawsFrames(false);
    EXPECT_FALSE(Engine::CurrentDrawsFrames());
    MakeWith<Image>("Second", canvas, {0, 200}, {100, 100});
    Tick(3);
    EXPECT_EQ(render.frameCount(), drawn);
    EXPECT_EQ(ui.drawList().size(), 1u);  // no pass: no pointer needs it either

    engine().SetDrawsFrames(true);
    Tick();
    EXPECT_EQ(render.frameCount(), drawn + 1);
    ASSERT_EQ(ui.drawList().size(), 2u);
    EXPECT_EQ(ui.drawList()[1].vertices.size(), 4u);
}

}  // namespace
