#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// The headless backend: no window, no GPU. It counts the draw calls a GPU
// would make; render textures keep their pixels on the CPU and are drawn by
// a small software rasteriser (see SoftwareRasterizer), so a camera with a
// target texture clears it to its background colour and draws flat-shaded
// meshes and quads into it. The screen is only drawn when asked
// (SetDrawScreen), into a CPU surface of Screen's size.
class NullBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }

    void BeginFrame(int screenWidth, int screenHeight) override;
    void EndFrame() override {}
    void DrawView(const RenderView& view, RenderStats& stats) override;
    void DrawOverlay(const OverlayView& overlay, RenderStats& stats) override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height,
                    std::vector<Color32>& out) override;

    bool drawScreen() const { return drawScreen_; }
    void SetDrawScreen(bool value) { drawScreen_ = value; }

private:
    bool drawScreen_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::vector<Color32> screen_;
    std::vector<float> screenDepth_;
};

}  // namespace engine
