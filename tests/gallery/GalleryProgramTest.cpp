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

TEST(GalleryProgramTest, EveryPageDrawsOffscreenIntoAPictureWithContent) {
    const std::vector<std::string> pages = PageNames();
    ASSERT_FALSE(pages.empty()) << "ringaway_gallery --list printed no pages";
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        testing_support::TempFolder out;
        const fs::path picture = out / (page + ".png");
        ProgramRun run(RINGAWAY_GALLERY,
                       {"--page", page, "--frames", "40", "--size", "480x300", "--screenshot", picture.string()},
                       OFFSCREEN);
        ASSERT_TRUE(run.Wait(120s)) << "still running";
        if (!run.ExitedWith(0) && run.Err().find("OpenGL") != std::string::npos) {
            GTEST_SKIP() << "no OpenGL offscreen: " << run.Err();
        }
        ASSERT_TRUE(run.ExitedWith(0)) << "status " << run.status() << "; " << run.Err();
        EXPECT_NE(run.Out().find("page " + page), std::string::npos) << run.Out();
        engine::PngCodec::Image image;
        std::string error;
        ASSERT_TRUE(engine::PngCodec::DecodeFile(picture, image, error)) << error;
        EXPECT_EQ(image.width, 480);
        EXPECT_EQ(image.height, 300);
        // The page itself, right of the page list (180 of 960 units) and under
        // the heading (64 of 600), is more than a flat fill.
        EXPECT_GE(Colours(image, image.width * 180 / 960 + 2, image.height * 64 / 600 + 2), 24u);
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
