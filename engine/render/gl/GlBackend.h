#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {


// Draws with OpenGL 3.3 core in the context current when it is made (the
// window's): opaque mesh batches as one instanced draw each, then blended
// meshes, then blended quads (sprites, particles, world-space UI); the
// screen-space UI last, with scissor clipping. Meshes, textures and render
// targets are uploaded on first use and again when they change, and freed
// some frames after their asset is gone. Front faces are clockwise.
class GlBackend : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // False (with `error`) when the context lacks what is needed.
    bool Initialize(std::string& error);

    const char* name() const override { return "gl"; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void EndFrame() override;
    void DrawView(const RenderView& view, RenderStats& stats) override;
    void DrawOverlay(const OverlayView& overlay, RenderStats& stats) override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height,
                    std::vector<Color32>& out) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
