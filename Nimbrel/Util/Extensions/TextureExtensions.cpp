/*
 * Renders a camera into a texture on demand and copies render texture pixels into a readable
 * texture. Capture borrows the camera, swapping its settings for a single render. Picture turns
 * its arguments into a source rectangle, adapts that to the backend's vertical direction through
 * ReadRect, reads the pixels and then uploads them.
 */
#include "Nimbrel/Util/Extensions/TextureExtensions.h"

#include <cmath>
#include <string_view>

#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Velmora::Util {

bool TextureExtension::IsCoordLB() {
    // The backend is examined once and the answer kept for the rest of the run. If no backend is
    // active at the first call, false is what stays, so the first call belongs after the renderer
    // has started.
    static const bool coordLB = [] {
        const engine::RenderBackend* backend = engine::RenderSystem::ActiveBackend();
        return backend != nullptr && std::string_view(backend->name()) == "gl";
    }();
    return coordLB;
}

void TextureExtension::Capture(const std::shared_ptr<engine::RenderTexture>& texture, engine::Camera* camera,
                               std::optional<int> cullingMask) {
    if (!texture || camera == nullptr) return;
    const int oldMask = camera->cullingMask();
    // Holding the shared pointer keeps the previous target alive while the camera points
    // elsewhere.
    const std::shared_ptr<engine::RenderTexture> oldTarget = camera->targetTexture();
    if (cullingMask && *cullingMask != oldMask) camera->SetCullingMask(*cullingMask);
    if (oldTarget != texture) camera->SetTargetTexture(texture);
    camera->Render();
    camera->SetTargetTexture(oldTarget);
    camera->SetCullingMask(oldMask);
}

bool TextureExtension::Picture(const engine::RenderTexture* src, engine::Texture2D* dst, int srcX, int srcY, int dstX,
                               int dstY) {
    if (src == nullptr) return false;
    // Takes everything right of srcX and above srcY: a 256 by 128 source with offsets 56 and 28
    // gives a 200 by 100 rectangle. The null check above is needed for these size calls; `dst` is
    // checked by the overload below.
    const engine::Rect rect(static_cast<float>(srcX), static_cast<float>(srcY), static_cast<float>(src->width() - srcX),
                            static_cast<float>(src->height() - srcY));
    return Picture(src, dst, rect, dstX, dstY);
}

bool TextureExtension::Picture(const engine::RenderTexture* src, engine::Texture2D* dst, const engine::Rect& srcRect,
                               int dstX, int dstY) {
    if (src == nullptr || dst == nullptr || !dst->isReadable()) return false;
    const engine::Rect rect = ReadRect(srcRect, src->height(), IsCoordLB());
    if (!src->ReadPixels(*dst, rect, dstX, dstY)) return false;
    // Reached only after a successful read, so a failed one uploads nothing.
    dst->Apply(false, false);
    return true;
}

engine::Rect TextureExtension::ReadRect(const engine::Rect& rect, int sourceHeight, bool coordLB) {
    if (!coordLB) return rect;
    engine::Rect flipped = rect;
    // Mirrors the rectangle vertically; x, width and height stay as they are. In a source 100
    // tall, y 10 with height 30 becomes 100 - (10 + 30) = 60. The fraction of y is dropped first,
    // so y 10.7 also gives 60.
    flipped.y = static_cast<float>(sourceHeight) - (std::trunc(rect.y) + rect.height);
    return flipped;
}

}  // namespace Velmora::Util
