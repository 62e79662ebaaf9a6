#pragma once

#include <memory>
#include <optional>

#include "engine/math/Rect.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace Velmora::Util {

// Rendering a camera into a render texture and reading render textures back
// into readable textures.
class TextureExtension {
public:
    // Whether reads address the source from its bottom-left corner the other
    // way up (the OpenGL renderer), fixed on first use.
    static bool IsCoordLB();

    // Renders `camera` once into `texture`, with `cullingMask` when given; the
    // camera's own target texture and culling mask are restored afterwards.
    static void Capture(const std::shared_ptr<engine::RenderTexture>& texture, engine::Camera* camera,
                        std::optional<int> cullingMask = std::nullopt);

    // Copies the part of `src` from (srcX, srcY) to its top-right corner into
    // `dst` at (dstX, dstY) and uploads `dst`. False when either is missing,
    // `dst` is not readable or nothing could be read.
    static bool Picture(const engine::RenderTexture* src, engine::Texture2D* dst, int srcX = 0, int srcY = 0,
                        int dstX = 0, int dstY = 0);
    static bool Picture(const engine::RenderTexture* src, engine::Texture2D* dst, const engine::Rect& srcRect,
                        int dstX = 0, int dstY = 0);

    // The rectangle a read of `rect` takes from a source `sourceHeight` pixels
    // tall: turned upside down within the source when `coordLB`.
    static engine::Rect ReadRect(const engine::Rect& rect, int sourceHeight, bool coordLB);
};

}  // namespace Velmora::Util
