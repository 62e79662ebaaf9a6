/*
 * Saves a camera's view through ScreenShotUtil::SaveScene into a temporary folder and checks what
 * arrives on disk. The fixture's camera has a plain red background, so the pixels alone show
 * whether a picture was freshly rendered. Successful saves are decoded again and compared by size,
 * colour and file name. Failing saves are judged by the return value, the logged errors and the
 * files left in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/ScreenShotUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"
#include "support/FileTests.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TempFolder;
using Velmora::Util::ScreenShotUtil;

namespace {

class ScreenShotUtilTest : public testing_support::TestWorld {
protected:
    ScreenShotUtilTest() {
        camera_ = Make("Camera")->AddComponent<Camera>();
        camera_->SetClearFlags(CameraClearFlags::SolidColor);
        camera_->SetBackgroundColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    }

    // The decoded picture, or an empty one.
    static PngCodec::Image Decode(const std::filesystem::path& file) {
        // A failed decode is recorded as a test failure and the empty image is still returned.
        // ASSERT_TRUE cannot be used here, because it needs a function that returns void.
        PngCodec::Image image;
        std::string error;
        EXPECT_TRUE(PngCodec::DecodeFile(file, image, error)) << error;
        return image;
    }
    static bool AllPixels(const PngCodec::Image& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // Without this check an empty picture would pass, since the loop would compare nothing.
        if (image.rgba.empty()) return false;
        // Four bytes per pixel; alpha must be 255 as well.
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            if (image.rgba[i] != r || image.rgba[i + 1] != g || image.rgba[i + 2] != b || image.rgba[i + 3] != 255)
                return false;
        }
        return true;
    }

    Camera* camera_ = nullptr;
    TempFolder folder_;
};

TEST_F(ScreenShotUtilTest, WritesTheCamerasViewAsPng) {
    // Nothing here creates the two nested folders, so the save has to do it.
    const std::filesystem::path dir = folder_ / "shots/day1";
    ASSERT_TRUE(ScreenShotUtil::SaveScene(dir.string() + "/", "shot", camera_, 16));
    const PngCodec::Image image = Decode(dir / "shot.png");
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 16);
    EXPECT_TRUE(AllPixels(image, 255, 0, 0));
    // The camera had no target before the save, so a texture used for rendering must not stay
    // attached.
    EXPECT_EQ(camera_->targetTexture(), nullptr);
    EXPECT_TRUE(log().Contains("<color=#00ff55>화면 저장을 완료했습니다.</color>\n" + dir.string() + "/shot.png"));

    // A name that holds ".png" anywhere keeps it as it is.
    ASSERT_TRUE(ScreenShotUtil::SaveScene(dir.string(), "a.png.bak", camera_, 4));
    ASSERT_TRUE(ScreenShotUtil::SaveScene(dir.string(), "shot..png", camera_, 4));
    // The exact list also rules out a doubled ending such as "shot..png.png" and leftover helper
    // files.
    EXPECT_EQ(testing_support::Names(dir), (std::vector<std::string>{"a.png.bak", "shot..png", "shot.png"}));
}

TEST_F(ScreenShotUtilTest, UsesTheCamerasOwnTargetWithoutRenderingAndKeepsIt) {
    auto own = RenderTexture::Create(8, 8);
    // Green differs from the camera's red background: a red pixel in the file would mean the
    // camera had rendered again.
    for (Color32& c : own->cpuPixels()) c = Color32(0, 255, 0, 255);
    camera_->SetTargetTexture(own);
    ASSERT_TRUE(ScreenShotUtil::SaveScene(folder_.path().string(), "own", camera_, 8));
    EXPECT_TRUE(AllPixels(Decode(folder_ / "own.png"), 0, 255, 0));
    EXPECT_EQ(camera_->targetTexture(), own);
}

TEST_F(ScreenShotUtilTest, RefusesBadArgumentsAndWritesNothing) {
    struct Case {
        std::string folder, name;
        bool camera;
        int size;
        const char* message;
    };
    const std::string dir = (folder_ / "out").string();
    // The name with the zero byte is built with an explicit length of 3; from the bare literal the
    // string would end after "x".
    const std::vector<Case> cases = {
        {"", "x", true, 8, "[ScreenShotUtil.SaveScene] 폴더 경로가 정상적이지 않습니다."},
        {dir, "", true, 8, "[ScreenShotUtil.SaveScene] 파일 이름이 지정되지 않았습니다."},
        {dir, "x", false, 8, "[ScreenShotUtil.SaveScene] 카메라가 지정되지 않았습니다."},
        {dir, "../escape", true, 8, "must be a plain name"},
        {dir, "sub/x", true, 8, "must be a plain name"},
        {dir, "sub\\x", true, 8, "must be a plain name"},
        {dir, std::string("x\0y", 3), true, 8, "must be a plain name"},
        {dir, ".", true, 8, "must be a plain name"},
        {dir, "..", true, 8, "must be a plain name"},
        {dir, "x", true, 0, "the output size 0"},
        {dir, "x", true, -5, "the output size -5"},
    };
    for (const Case& c : cases) {
        // Clearing first makes the count of one error belong to this case alone.
        log().Clear();
        EXPECT_FALSE(ScreenShotUtil::SaveScene(c.folder, c.name, c.camera ? camera_ : nullptr, c.size)) << c.message;
        EXPECT_EQ(log().Count(LogType::Error), 1u) << c.message;
        EXPECT_TRUE(log().Contains(c.message)) << c.message;
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    // A file written for "../escape" would land beside "out", in the temporary folder itself, so
    // that folder is checked too.
    EXPECT_TRUE(testing_support::Names(folder_.path()).empty());
}

TEST_F(ScreenShotUtilTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    const std::filesystem::path file = folder_ / "shot.png";
    testing_support::WriteAll(file, "old picture");
    // In a child that cannot grow a file past 16 bytes, as on a full disk.
    const bool reported = testing_support::InChildWithFileSizeLimit(16, [&] {
        // The log is captured inside the child, and the result comes back as one bool. No PNG fits
        // the limit: the signature takes 8 bytes and the header chunk 25, 33 together.
        testing_support::LogCapture log;
        const bool saved = ScreenShotUtil::SaveScene(folder_.path().string(), "shot", camera_, 64);
        return !saved && log.Contains("could not write " + file.string());
    });
    EXPECT_TRUE(reported);
    // The failed write must neither truncate the old picture nor, as the next check shows, leave a
    // partial file beside it.
    EXPECT_EQ(testing_support::ReadAll(file), "old picture");
    EXPECT_EQ(testing_support::Names(folder_.path()), std::vector<std::string>{"shot.png"});

    // A folder that cannot be made (a file is in the way).
    testing_support::WriteAll(folder_ / "blocker", "");
    log().Clear();
    EXPECT_FALSE(ScreenShotUtil::SaveScene((folder_ / "blocker/inner").string(), "x", camera_, 4));
    EXPECT_TRUE(log().Contains("could not be created"));
}

}  // namespace
