/*
 * Checks how a texture stores and looks up pixels, and how a sprite turns a pixel rectangle on a
 * texture into pivot, UVs and smallest size. Refused calls are checked by their return value and,
 * for some, by the text caught in a log capture, which has to exist before the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(Texture2DTest, PixelsFollowTheWrapModeAndSizeChecks) {
    testing_support::LogCapture log;
    Texture2D tex(4, 2);
    tex.SetPixel(0, 0, Color::red());
    tex.SetPixel(3, 1, Color::blue());
    tex.SetPixel(9, 9, Color::green());  // outside: ignored
    EXPECT_EQ(tex.GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(tex.GetPixel32(-1, -1), Color32(0, 0, 255, 255));  // repeat wraps to (3, 1)
    tex.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(tex.GetPixel32(10, 10), Color32(0, 0, 255, 255));
    tex.SetWrapMode(TextureWrapMode::Mirror);
    EXPECT_EQ(tex.GetPixel32(-1, 0), Color32(255, 0, 0, 255));  // mirrors back to (0, 0)

    EXPECT_FALSE(tex.SetPixels32(std::vector<Color32>(3)));
    EXPECT_TRUE(log.Contains("3 pixels given for a 4 x 2 texture"));
    const auto before = tex.updateCount();
    // The second argument gives up the readable pixels, so the reads and resize that follow are
    // refused.
    tex.Apply(false, true);
    EXPECT_EQ(tex.updateCount(), before + 1);
    EXPECT_FALSE(tex.isReadable());
    EXPECT_TRUE(tex.GetPixels().empty());
    EXPECT_TRUE(log.Contains("not readable"));
    EXPECT_FALSE(tex.Reinitialize(0, 5));
}

TEST(SpriteTest, CreateChecksTheRectangleAndGivesUVs) {
    testing_support::LogCapture log;
    auto tex = Texture2D::Create(100, 50);
    auto sprite = Sprite::Create(tex, Rect(10, 0, 40, 50), {0.5f, 0.0f}, 100, Vector4(5, 6, 7, 8));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->pivot(), Vector2(20, 0));
    EXPECT_EQ(sprite->outerUV(), Vector4(0.1f, 0, 0.5f, 1));
    // Borders move each edge inwards: left (10 + 5) / 100 = 0.15, right (50 - 7) / 100 = 0.43, top
    // (50 - 8) / 50.
    EXPECT_EQ(sprite->innerUV(), Vector4(0.15f, 6.0f / 50, 0.43f, 42.0f / 50));
    EXPECT_EQ(sprite->minSize(), Vector2(12, 14));

    // The right edge would be 80 + 40 = 120, past the width of 100.
    EXPECT_FALSE(Sprite::Create(tex, Rect(80, 0, 40, 50), {0, 0}));
    EXPECT_TRUE(log.Contains("is not inside the 100 x 50 texture"));
    EXPECT_FALSE(Sprite::Create(nullptr, Rect(0, 0, 1, 1), {0, 0}));
    EXPECT_FALSE(Sprite::Create(tex, Rect(0, 0, 1, 1), {0, 0}, 0.0f));
}

}  // namespace
