/*
 * Keeps a draw target's size, depth bits and version with lazily filled CPU pixel and depth
 * buffers, and reads its contents back for callers. Resizing and releasing both drop the buffers
 * and raise version_, so a holder of an older number can tell that its copy is stale. Every
 * read-back goes through the engine's active backend and not through the CPU buffers directly, so
 * it fails when there is no engine.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr int kMaxSize = 16384;
}

// Depth is rounded up to the next size kept here: 1 gives 16, 17 gives 24, anything above 24 gives
// 32, and zero or less means no depth buffer.
RenderTexture::RenderTexture(int width, int height, int depth)
    : Asset("RenderTexture"),
      width_(std::clamp(width, 1, kMaxSize)),
      height_(std::clamp(height, 1, kMaxSize)),
      depth_(depth <= 0 ? 0 : depth <= 16 ? 16 : depth <= 24 ? 24 : 32) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth) {
    return std::make_shared<RenderTexture>(width, height, depth);
}

void RenderTexture::SetSize(int width, int height) {
    width_ = std::clamp(width, 1, kMaxSize);
    height_ = std::clamp(height, 1, kMaxSize);
    // The accessors only compare pixel counts, so without this a change from 4 x 2 to 2 x 4 (8
    // pixels both times) would keep the old image in the wrong layout.
    cpuPixels_.clear();
    cpuDepth_.clear();
    ++version_;
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    cpuPixels_.clear();
    cpuDepth_.clear();
    ++version_;
}

std::vector<Color32>& RenderTexture::cpuPixels() {
    std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // Filled only when the count differs, so later calls return what was drawn so far instead of
    // wiping it.
    if (cpuPixels_.size() != n) cpuPixels_.assign(n, Color32(0, 0, 0, 0));
    return cpuPixels_;
}

std::vector<float>& RenderTexture::cpuDepth() {
    std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (cpuDepth_.size() != n) cpuDepth_.assign(n, 1.0f);
    return cpuDepth_;
}

bool RenderTexture::ReadPixels(Texture2D& destination, const Rect& source, int destX, int destY) const {
    // Rounding outwards takes in partly covered pixels: a source from x 1.2 to 3.5 gives x0 = 1
    // and x1 = 4, so columns 1 to 3 are read.
    int x0 = std::max(0, static_cast<int>(std::floor(source.xMin())));
    int y0 = std::max(0, static_cast<int>(std::floor(source.yMin())));
    int x1 = std::min(width_, static_cast<int>(std::ceil(source.xMax())));
    int y1 = std::min(height_, static_cast<int>(std::ceil(source.yMax())));
    if (x1 <= x0 || y1 <= y0) {
        Debug::LogError("RenderTexture.ReadPixels: the rectangle " + source.ToString() + " is outside the " +
                        std::to_string(width_) + " x " + std::to_string(height_) + " texture");
        return false;
    }
    std::vector<Color32> block;
    RenderBackend* backend = RenderSystem::ActiveBackend();
    bool ok = backend ? backend->ReadPixels(this, x0, y0, x1 - x0, y1 - y0, block) : false;
    if (!ok) {
        Debug::LogError("RenderTexture.ReadPixels: the renderer could not read the texture");
        return false;
    }
    const int w = x1 - x0;
    for (int y = 0; y < y1 - y0; ++y) {
        for (int x = 0; x < w; ++x) {
            // SetPixel ignores positions outside the destination, so a block that hangs over its
            // edge is cropped.
            destination.SetPixel(destX + x, destY + y,
                                 static_cast<Color>(block[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)]));
        }
    }
    destination.Apply();
    return true;
}

bool RenderTexture::ReadPixels(Texture2D& destination) const {
    if (destination.width() != width_ || destination.height() != height_) {
        if (!destination.Reinitialize(width_, height_)) return false;
    }
    std::vector<Color32> pixels = GetPixels32();
    // Sizes are at least 1 x 1, so an empty result can only mean that the read failed.
    if (pixels.empty()) {
        Debug::LogError("RenderTexture.ReadPixels: the renderer could not read the texture");
        return false;
    }
    if (!destination.SetPixels32(pixels)) return false;
    destination.Apply();
    return true;
}

std::vector<Color32> RenderTexture::GetPixels32() const {
    std::vector<Color32> out;
    RenderBackend* backend = RenderSystem::ActiveBackend();
    // Clearing on failure drops anything the backend may have written before it gave up.
    if (backend == nullptr || !backend->ReadPixels(this, 0, 0, width_, height_, out)) out.clear();
    return out;
}

}  // namespace engine
