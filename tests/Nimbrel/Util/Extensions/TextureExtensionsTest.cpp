/*
 * Checks the texture helpers that turn a read rectangle upside down, copy a render texture into a
 * Texture2D and draw a camera into a render texture. The source pixels carry their own coordinates
 * as colours, so a copied pixel shows where it came from. The capture test instead compares the
 * camera's target and mask after the call with what was set before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Nimbrel/Util/Extensions/TextureExtensions.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::Util::TextureExtension;

namespace {

class TextureExtensionTest : public testing_support::TestWorld {
protected:
    // A render texture whose pixel (x, y) has red x and green y.
    static std::shared_ptr<RenderTexture> Numbered(int w, int h) {
        auto rt = RenderTexture::Create(w, h);
        std::vector<Color32>& px = rt->cpuPixels();
        // Pixels are stored row after row, so (x, y) sits at y * w + x. Keep sizes at 256 or less,
        // or a coordinate no longer fits its colour channel.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = Color32(x, y, 0, 255);
        }
        return rt;
    }
};

TEST_F(TextureExtensionTest, ReadRectTurnsWithinTheSourceHeight) {
    // Source 8 tall, read 2 rows from y = 1 (the destination's height plays no part).
    const Rect rect(1.0f, 1.0f, 3.0f, 2.0f);
    // The turned y is source height minus y minus height: 8 - 1 - 2 = 5. The x and the size stay
    // as they were.
    const Rect flipped = TextureExtension::ReadRect(rect, 8, true);
    EXPECT_EQ(flipped.x, 1.0f);
    EXPECT_EQ(flipped.y, 5.0f);
    EXPECT_EQ(flipped.width, 3.0f);
    EXPECT_EQ(flipped.height, 2.0f);
    EXPECT_EQ(TextureExtension::ReadRect(Rect(0.0f, 0.0f, 4.0f, 8.0f), 8, true).y, 0.0f);
    // Plain subtraction would give 8 - 2.5 - 1 = 4.5; the expected 5 pins down that a whole row
    // comes back.
    EXPECT_EQ(TextureExtension::ReadRect(Rect(0.0f, 2.5f, 4.0f, 1.0f), 8, true).y, 5.0f);
    EXPECT_EQ(TextureExtension::ReadRect(rect, 8, false).y, 1.0f);
}

TEST_F(TextureExtensionTest, PictureCopiesTheRestOfTheSourceIntoTheDestination) {
    ASSERT_FALSE(TextureExtension::IsCoordLB());  // the headless renderer
    auto src = Numbered(6, 8);
    Texture2D dst(4, 3);
    ASSERT_TRUE(TextureExtension::Picture(src.get(), &dst, 3, 6, 1, 0));
    // Source columns 3..5 and rows 6..7 land at destination (1.., 0..).
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Color32 c = dst.GetPixel32(x, y);
            if (x >= 1 && y < 2) {
                // Destination (1, 0) holds source (3, 6), and destination (3, 1) holds source (5,
                // 7).
                EXPECT_EQ(c, Color32(x + 2, y + 6, 0, 255)) << x << "," << y;
            } else {
                // From (3, 6) only 3 by 2 source pixels remain, so the other destination pixels
                // keep their initial zero.
                EXPECT_EQ(c, Color32(0, 0, 0, 0)) << x << "," << y;
            }
        }
    }
    Texture2D whole(6, 8);
    ASSERT_TRUE(TextureExtension::Picture(src.get(), &whole, Rect(0.0f, 0.0f, 6.0f, 8.0f)));
    EXPECT_EQ(whole.GetPixels32(), src->cpuPixels());
}

TEST_F(TextureExtensionTest, PictureNeedsBothTexturesAndAReadableDestination) {
    auto src = Numbered(2, 2);
    Texture2D dst(2, 2);
    EXPECT_FALSE(TextureExtension::Picture(nullptr, &dst));
    EXPECT_FALSE(TextureExtension::Picture(src.get(), nullptr));
    const std::uint64_t uploads = dst.updateCount();
    // The second argument gives up the readable pixels. This call is itself one update, hence the
    // + 1 below; the refused copy must add none.
    dst.Apply(false, true);
    EXPECT_FALSE(TextureExtension::Picture(src.get(), &dst));
    EXPECT_EQ(dst.updateCount(), uploads + 1);
}

TEST_F(TextureExtensionTest, CaptureRestoresTheCamerasTargetAndMask) {
    Camera* camera = Make("Camera")->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
    auto own = RenderTexture::Create(2, 2);
    camera->SetTargetTexture(own);
    camera->SetCullingMask(1);
    auto shot = RenderTexture::Create(3, 3);
    TextureExtension::Capture(shot, camera, 4);
    // The solid blue background reaches the shot, so the camera really was drawn into it.
    EXPECT_EQ(shot->cpuPixels()[0], Color32(0, 0, 255, 255));
    EXPECT_EQ(camera->targetTexture(), own);
    EXPECT_EQ(camera->cullingMask(), 1);
    EXPECT_TRUE(own->cpuPixelsIfAny().empty());  // not drawn into
    TextureExtension::Capture(shot, nullptr);
    TextureExtension::Capture(nullptr, camera);
    EXPECT_EQ(camera->targetTexture(), own);
}

}  // namespace
