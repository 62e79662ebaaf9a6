/*
 * Turns a camera's picture into a square PNG on disk. The arguments are checked first, so a bad
 * one is logged and returns false before a folder is created or the camera is touched. From there
 * the data runs one way: render target, texture, PNG bytes, file. A step that fails logs through
 * Fail and ends the run with false.
 */
#include "Nimbrel/Util/ScreenShotUtil.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "Nimbrel/Util/TextureScaleUtil.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Velmora::Util {

namespace {

constexpr const char* kPrefix = "[ScreenShotUtil.SaveScene] ";

void Fail(const std::string& text) { engine::Debug::LogError(kPrefix + text); }

// A name that stays inside the folder it is written to.
bool IsPlainFileName(const std::string& name) {
    if (name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the search set; built without it, the string would
    // end at the NUL and hold only the two slashes.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

bool ScreenShotUtil::SaveScene(std::string folder, std::string fileName, engine::Camera* camera, int outputSize) {
    if (folder.empty()) {
        Fail("폴더 경로가 정상적이지 않습니다.");
        return false;
    }
    if (fileName.empty()) {
        Fail("파일 이름이 지정되지 않았습니다.");
        return false;
    }
    if (!IsPlainFileName(fileName)) {
        Fail("the file name \"" + fileName + "\" must be a plain name (no '/', '\\' or NUL, not \".\" or \"..\")");
        return false;
    }
    if (camera == nullptr) {
        Fail("카메라가 지정되지 않았습니다.");
        return false;
    }
    if (outputSize < 1 || outputSize > engine::Texture2D::kMaxSize) {
        Fail("the output size " + std::to_string(outputSize) + " is not within 1 to " +
             std::to_string(engine::Texture2D::kMaxSize));
        return false;
    }
    // "shot" becomes "shot.png", while "shot.png" stays as it is.
    if (fileName.find(".png") == std::string::npos) fileName += ".png";

    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        // Success is judged by ec, not by the return value, which is also false when the folder
        // already exists.
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Fail("the folder \"" + folder + "\" could not be created: " + ec.message());
            return false;
        }
    }
    // Drops one trailing slash so that "shots/" and "shots" both give "shots/a.png".
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string file = folder + "/" + fileName;

    const std::shared_ptr<engine::RenderTexture> ownTarget = camera->targetTexture();
    std::shared_ptr<engine::RenderTexture> source = ownTarget;
    // A camera with its own target is not rendered here; the pixels already in that target are
    // used.
    if (!source) {
        source = engine::RenderTexture::Create(outputSize, outputSize, 32);
        camera->SetTargetTexture(source);
        camera->Render();
        // Put back before the pixels are read, so a failed read cannot leave the camera drawing
        // into the temporary target; source keeps that target alive until the function ends.
        camera->SetTargetTexture(ownTarget);
    }

    engine::Texture2D texture(outputSize, outputSize);
    texture.SetWrapMode(engine::TextureWrapMode::Clamp);
    texture.SetFilterMode(engine::FilterMode::Bilinear);
    const engine::Rect square(0.0f, 0.0f, static_cast<float>(outputSize), static_cast<float>(outputSize));
    if (!source->ReadPixels(texture, square)) {
        Fail("the camera's picture could not be read for " + file);
        return false;
    }
    texture.Apply();
    if (outputSize < 1024) TextureScaleUtil::ChangeScale(&texture, outputSize, outputSize, true);

    const std::vector<std::uint8_t> png = engine::ImageConversion::EncodeToPNG(texture);
    if (png.empty()) {
        Fail("the picture could not be encoded as PNG for " + file);
        return false;
    }
    std::string error;
    if (!engine::AtomicFile::Write(file, png.data(), png.size(), error)) {
        Fail("could not write " + file + ": " + error);
        return false;
    }
    engine::Debug::Log("<color=#00ff55>화면 저장을 완료했습니다.</color>\n" + file);
    return true;
}

}  // namespace Velmora::Util
