// The `ringaway_gallery` program, run as a user would: every page drawn
// offscreen into a picture that shows something, and bad command lines.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PngCodec.h"
#include "support/FileTests.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ProgramRun;

// The GL driver leaks from modules it unloads, which no suppression can name.
const std::vector<std::string> OFFSCREEN = {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"};

std::vector<std::string> PageNames() {
    ProgramRun run(RINGAWAY_GALLERY, {"--list"});
    if (!run.Wait(30s) || !run.ExitedWith(0)) return {};
    std::vector<std::string> names;
    std::istringstream in(run.Out());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

// Distinct colours of the picture right of x = `left` and below y = `top`
// (rows are kept bottom-up).
std::size_t Colours(const engine::PngCodec::Image& image, int left, int top) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < image.height - top; ++y) {
        for (int x = left; x < image.width; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            seen.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
        }
    }
    return seen.size();
}

enum class Shot { Taken, NoOpenGL, Failed };

// The page drawn offscreen after `frames` frames at `size` ("480x300").
Shot Screenshot(const std::string& page, int frames, const std::string& size, engine::PngCodec::Image& image,
                std::string& why) {
    testing_support::TempFolder out;
    const fs::path picture = out / (page + ".png");
    ProgramRun run(RINGAWAY_GALLERY,
                   {"--page", page, "--frames", std::to_string(frames), "--size", size, "--screenshot",
                    picture.string()},
                   OFFSCREEN);
    if (!run.Wait(120s)) {
        why = "still running";
        return Shot::Failed;
    }
    if (!run.ExitedWith(0)) {
        why = "status " + std::to_string(run.status()) + "; " + run.Err();
        return run.Err().find("OpenGL") != std::string::npos ? Shot::NoOpenGL : Shot::Failed;
    }
    if (run.Out().find("page " + page) == std::string::npos) {
        why = "the run named another page: " + run.Out();
        return Shot::Failed;
    }
    return engine::PngCodec::DecodeFile(picture, image, why) ? Shot::Taken : Shot::Failed;
}

// The page itself: right of the page list (180 of 960 units) and under the
// heading (64 of 600).
int PageLeft(const engine::PngCodec::Image& image) { return image.width * 180 / 960 + 2; }
int PageTop(const engine::PngCodec::Image& image) { return image.height * 64 / 600 + 2; }

TEST(GalleryProgramTest, EveryPageDrawsOffscreenIntoAPictureWithContent) {
    const std::vector<std::string> pages = PageNames();
    ASSERT_FALSE(pages.empty()) << "ringaway_gallery --list printed no pages";
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        engine::PngCodec::Image image;
        std::string why;
        const Shot shot = Screenshot(page, 40, "480x300", image, why);
        if (shot == Shot::NoOpenGL) GTEST_SKIP() << "no OpenGL offscreen: " << why;
        ASSERT_EQ(shot, Shot::Taken) << why;
        EXPECT_EQ(image.width, 480);
        EXPECT_EQ(image.height, 300);
        // More than a flat fill.
        EXPECT_GE(Colours(image, PageLeft(image), PageTop(image)), 24u);
    }
}

// The program links the update service and the kit's motion for real: the
// motion pages change from one moment to the next.
TEST(GalleryProgramTest, TheMotionPagesMove) {
    for (const std::string page : {"camera", "easing", "tweens"}) {
        SCOPED_TRACE(page);
        engine::PngCodec::Image early, later;
        std::string why;
        const Shot shot = Screenshot(page, 20, "240x150", early, why);
        if (shot == Shot::NoOpenGL) GTEST_SKIP() << "no OpenGL offscreen: " << why;
        ASSERT_EQ(shot, Shot::Taken) << why;
        ASSERT_EQ(Screenshot(page, 45, "240x150", later, why), Shot::Taken) << why;
        ASSERT_EQ(early.rgba.size(), later.rgba.size());
        std::size_t changed = 0;
        for (int y = 0; y < early.height - PageTop(early); ++y) {
            for (int x = PageLeft(early); x < early.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * early.width + x) * 4;
                if (early.rgba[at] != later.rgba[at] || early.rgba[at + 1] != later.rgba[at + 1] ||
                    early.rgba[at + 2] != later.rgba[at + 2]) {
                    ++changed;
                }
            }
        }
        EXPECT_GE(changed, 50u);
    }
}

TEST(GalleryProgramTest, ABadCommandLineEndsWithStatusTwoNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<Case> table = {
        {{"--page", "Camera"}, "--page"},
        {{"--page", "no-such-page"}, "--page"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--size", "8x600"}, "--size"},
        {{"--screenshot", "x.png"}, "--screenshot"},
        {{"--frames", "1", "--screenshot", ""}, "--screenshot"},
        {{"--pages"}, "--pages"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.named);
        ProgramRun run(RINGAWAY_GALLERY, c.args, OFFSCREEN);
        ASSERT_TRUE(run.Wait(30s)) << "still running";
        EXPECT_TRUE(run.ExitedWith(2)) << "status " << run.status();
        EXPECT_NE(run.Err().find(c.named), std::string::npos) << run.Err();
        EXPECT_TRUE(fs::is_empty(run.tmp().path()));
    }
}

}  // namespace
