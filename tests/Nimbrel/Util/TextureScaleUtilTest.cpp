/*
 * Scales small grey textures in place and compares the pixels with values worked out by hand or
 * taken from a one-thread run. Grey builds a source, ChangeScale rewrites it through the pointer,
 * and Levels reads it back in the row order that Expected uses. The number of worker threads is
 * static state of the scaler, so the fixture sets it to 0 after a test. The captured log shows
 * refused sizes and the use of threads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/TextureScaleUtil.h"
#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

using engine::Color32;
using engine::Texture2D;
using Velmora::Util::TextureScaleUtil;

namespace {

// A grey picture whose level is f(x, y).
std::shared_ptr<Texture2D> Grey(int w, int h, const std::function<int(int, int)>& f) {
    auto t = Texture2D::Create(w, h);
    std::vector<Color32> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The cast keeps the low 8 bits, so a level function has to stay within 0 to 255 to
            // come out unchanged; Plane peaks at 16 * 3 + 64 * 3 = 240.
            const auto v = static_cast<std::uint8_t>(f(x, y));
            px.emplace_back(v, v, v, 255);
        }
    }
    t->SetPixels32(px);
    return t;
}

// The grey levels of a texture, row by row from the bottom.
std::vector<int> Levels(const Texture2D& t) {
    std::vector<int> out;
    for (const Color32& c : t.GetPixels32()) out.push_back(c.r);
    return out;
}

// Lists f row by row with x running fastest, as Grey stores its pixels. Nothing is narrowed to 8
// bits here.
std::vector<int> Expected(int w, int h, const std::function<int(int, int)>& f) {
    std::vector<int> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out.push_back(f(x, y));
    }
    return out;
}

class TextureScaleUtilTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a thread count does not leak into the next test.
    void TearDown() override { TextureScaleUtil::SetProcessorCount(0); }
    testing_support::LogCapture log_;

    int ErrorCount() const { return static_cast<int>(log_.Count(engine::LogType::Error)); }
};

// 4 x 4 with level 16x + 64y: linear, so a bilinear sample is the same plane at the sample point.
int Plane(int x, int y) { return 16 * x + 64 * y; }

TEST_F(TextureScaleUtilTest, KnownPictureScaledBothWaysWithBothSamplers) {
    struct Case {
        const char* name;
        int width, height;
        bool bilinear;
        std::function<int(int, int)> expected;
    };
    // With a bilinear target of 8, column 7 samples source column 7 * 3/8 = 2.625 and gives 16 *
    // 2.625 = 42, which is 6 * 7. The step divides by the target size, so the last target column
    // stops short of source column 3. Point sampling drops the fraction instead: column 7 reads 7
    // / 2 = 3.
    const std::vector<Case> cases = {
        // Point: source steps of 4/2 and 4/8.
        {"point down", 2, 2, false, [](int x, int y) { return Plane(2 * x, 2 * y); }},
        {"point up", 8, 8, false, [](int x, int y) { return Plane(x / 2, y / 2); }},
        {"point wide", 8, 2, false, [](int x, int y) { return Plane(x / 2, 2 * y); }},
        // Bilinear: source steps of 3/2 and 3/8 on the plane.
        {"bilinear down", 2, 2, true, [](int x, int y) { return 24 * x + 96 * y; }},
        {"bilinear up", 8, 8, true, [](int x, int y) { return 6 * x + 24 * y; }},
    };
    // Four threads on a target of two rows also covers more workers than rows.
    for (int threads : {1, 4}) {
        TextureScaleUtil::SetProcessorCount(threads);
        for (const Case& c : cases) {
            // A new source per case, since ChangeScale replaces the size and pixels of the texture
            // it is given.
            auto t = Grey(4, 4, Plane);
            ASSERT_TRUE(TextureScaleUtil::ChangeScale(t.get(), c.width, c.height, c.bilinear)) << c.name;
            EXPECT_EQ(t->width(), c.width);
            EXPECT_EQ(t->height(), c.height);
            EXPECT_EQ(Levels(*t), Expected(c.width, c.height, c.expected)) << c.name << ", threads " << threads;
        }
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// One-pixel-wide or -high sources: every sample stays inside the picture, nothing is logged per pixel.
TEST_F(TextureScaleUtilTest, OnePixelSourcesStayInside) {
    TextureScaleUtil::SetProcessorCount(3);
    struct Case {
        int srcW, srcH, w, h;
    };
    for (const Case& c : {Case{1, 1, 5, 5}, Case{1, 4, 3, 8}, Case{4, 1, 8, 3}, Case{1, 3, 1, 7}}) {
        for (bool bilinear : {false, true}) {
            // Neighbouring pixels differ by at least 30, so a sample taken from a wrong neighbour
            // changes the level.
            auto level = [](int x, int y) { return 10 + 30 * x + 50 * y; };
            auto t = Grey(c.srcW, c.srcH, level);
            log_.Clear();
            ASSERT_TRUE(TextureScaleUtil::ChangeScale(t.get(), c.w, c.h, bilinear));
            EXPECT_EQ(ErrorCount(), 0);
            EXPECT_LE(log_.lines().size(), 2u);  // the begin and end lines at most
            const std::vector<int> got = Levels(*t);
            ASSERT_EQ(got.size(), static_cast<std::size_t>(c.w * c.h));
            // Across the one-pixel side nothing changes: no neighbour from another row or past the end.
            const auto at = [&](int x, int y) { return got[static_cast<std::size_t>(y * c.w + x)]; };
            for (int y = 0; y < c.h; ++y) {
                for (int x = 0; x < c.w; ++x) {
                    if (c.srcW == 1) {
                        EXPECT_EQ(at(x, y), at(0, y));
                    }
                    if (c.srcH == 1) {
                        EXPECT_EQ(at(x, y), at(x, 0));
                    }
                }
            }
            EXPECT_EQ(at(0, 0), 10);
            if (c.srcW == 1 && c.srcH == 1) {
                EXPECT_EQ(at(c.w - 1, c.h - 1), 10);
            }
        }
    }
}

TEST_F(TextureScaleUtilTest, WorkerThreadsGiveTheSamePixelsAsOneThread) {
    // A fixed seed makes the noise the same on each run, so a failure can be repeated. Noise also
    // shows a shifted row or column that a smooth picture might hide.
    engine::Random::InitState(5);
    auto noise = [](int, int) { return engine::Random::Range(0, 256); };
    const auto source = Grey(61, 47, noise);
    for (bool bilinear : {false, true}) {
        std::vector<std::vector<Color32>> results;
        // The last count exceeds the 29 target rows, and 2 and 7 do not divide them evenly.
        for (int threads : {1, 2, 7, 64}) {
            TextureScaleUtil::SetProcessorCount(threads);
            auto t = Texture2D::Create(61, 47);
            t->SetPixels32(source->GetPixels32());
            ASSERT_TRUE(TextureScaleUtil::ChangeScale(t.get(), 83, 29, bilinear));
            results.push_back(t->GetPixels32());
        }
        for (std::size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "run " << i;
    }
}

TEST_F(TextureScaleUtilTest, ASingleRowTargetRunsOnTheCallingThread) {
    TextureScaleUtil::SetProcessorCount(8);
    auto t = Grey(4, 4, Plane);
    ASSERT_TRUE(TextureScaleUtil::ChangeScale(t.get(), 5, 1, false));
    // The captured begin line is the sign that worker threads were used: one row stays silent even
    // with eight threads allowed.
    EXPECT_FALSE(log_.Contains("Scaleing Process Begin."));
    // Starts from the 5 x 1 result of the call above, and three rows are enough to bring the
    // workers in.
    ASSERT_TRUE(TextureScaleUtil::ChangeScale(t.get(), 5, 3, false));
    EXPECT_TRUE(log_.Contains("Scaleing Process Begin."));
    EXPECT_TRUE(log_.Contains("Scaleing Process End."));
}

TEST_F(TextureScaleUtilTest, BadSizesAreRefusedBeforeTouchingTheTexture) {
    struct Case {
        int width, height;
        const char* message;
    };
    // One side is wrong per case, so the message has to name that side. 0 and kMaxSize + 1 are the
    // nearest bad values at either end.
    const std::vector<Case> cases = {
        {0, 4, "[TextureScaleUtil.ChangeScale] width 가 정상적이지 않습니다."},
        {4, 0, "[TextureScaleUtil.ChangeScale] height 가 정상적이지 않습니다."},
        {-3, 4, "[TextureScaleUtil.ChangeScale] width 가 정상적이지 않습니다."},
        {4, -1, "[TextureScaleUtil.ChangeScale] height 가 정상적이지 않습니다."},
        {Texture2D::kMaxSize + 1, 4, "[TextureScaleUtil.ChangeScale] width 가 정상적이지 않습니다."},
        {4, Texture2D::kMaxSize + 1, "[TextureScaleUtil.ChangeScale] height 가 정상적이지 않습니다."},
    };
    for (const Case& c : cases) {
        auto t = Grey(4, 4, Plane);
        const auto before = t->GetPixels32();
        log_.Clear();
        EXPECT_FALSE(TextureScaleUtil::ChangeScale(t.get(), c.width, c.height, true));
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_EQ(log_.lines()[0].text, c.message);
        EXPECT_EQ(t->width(), 4);
        EXPECT_EQ(t->GetPixels32(), before);
    }
    log_.Clear();
    EXPECT_FALSE(TextureScaleUtil::ChangeScale(nullptr, 4, 4, false));
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].text, "[TextureScaleUtil.ChangeScale] 텍스쳐가 정상적이지 않습니다.");
}

}  // namespace
