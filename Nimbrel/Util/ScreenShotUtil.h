#pragma once

#include <string>

#include "engine/core/EnumInfo.h"

namespace engine {
class Camera;
}

namespace Velmora::Util {

// Saves what a camera sees as a PNG file.
class ScreenShotUtil {
public:
    enum class EOutputPostProcessing { None = 0, ChangeScale = 1 };

    // Writes an outputSize x outputSize picture of the camera's view (its own
    // target texture's content when it has one) to folder/fileName (".png"
    // added when the name has none), replacing the file atomically. The name
    // must be a plain file name: no '/', '\\' or NUL, not "." or "..". False,
    // with an error naming the problem, for bad arguments or a failed write
    // (the old file is kept). The camera keeps its own target texture.
    static bool SaveScene(std::string folder, std::string fileName, engine::Camera* camera, int outputSize);
};

}  // namespace Velmora::Util

ENGINE_ENUM(Velmora::Util::ScreenShotUtil::EOutputPostProcessing, {0, "None"}, {1, "ChangeScale"});
