#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture2D;

// A texture cameras draw into (Camera::SetTargetTexture). The GPU backend
// keeps a framebuffer for it; the headless backend keeps its pixels here on
// the CPU (cpuPixels()). Pixels are RGBA8, rows from the bottom.
class RenderTexture : public Asset {
public:
    // Sizes are kept in [1, 16384]; depth is the depth buffer's bits (0, 16, 24 or 32).
    RenderTexture(int width, int height, int depth = 24);
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    // New size; the contents are lost.
    void SetSize(int width, int height);

    // The backends create their resources on first use; these exist for
    // callers that manage them explicitly.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // Copies the `source` rectangle (pixels of this texture, clipped to it)
    // into `destination` at (destX, destY) and Applies it. False with an
    // error when nothing could be read.
    bool ReadPixels(Texture2D& destination, const Rect& source, int destX = 0, int destY = 0) const;
    // The whole texture; the destination is resized to match when needed.
    bool ReadPixels(Texture2D& destination) const;
    // Every pixel, bottom row first; empty when nothing could be read.
    std::vector<Color32> GetPixels32() const;

    // The headless backend's surface (width * height pixels) and depth buffer.
    // Sized (cleared to transparent black / far) on first use.
    std::vector<Color32>& cpuPixels();
    std::vector<float>& cpuDepth();
    // As drawn so far; empty when nothing was drawn yet.
    const std::vector<Color32>& cpuPixelsIfAny() const { return cpuPixels_; }
    // Rises when the size changes or the texture is released.
    std::uint64_t version() const { return version_; }

private:
    int width_;
    int height_;
    int depth_;
    bool created_ = false;
    std::uint64_t version_ = 1;
    std::vector<Color32> cpuPixels_;
    std::vector<float> cpuDepth_;
};

}  // namespace engine
