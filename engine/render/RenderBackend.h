#pragma once

#include <vector>

#include "engine/math/Color32.h"

namespace engine {

class RenderTexture;
struct OverlayView;
struct RenderStats;
struct RenderView;

// What draws the frames: the OpenGL backend (engine/render/gl) or the
// headless one (engine/render/null). The front end (RenderSystem) calls it
// once per camera and once for the screen-space UI.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* name() const = 0;

    // Before the first view and after the overlay of a frame.
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void EndFrame() = 0;

    // Clears the view's rect of its target and draws its batches.
    virtual void DrawView(const RenderView& view, RenderStats& stats) = 0;
    // Draws the screen-space UI over the screen.
    virtual void DrawOverlay(const OverlayView& overlay, RenderStats& stats) = 0;

    // RGBA8 pixels of a rectangle of a render texture (nullptr: the screen),
    // bottom row first. False when they cannot be read.
    virtual bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height,
                            std::vector<Color32>& out) = 0;
};

}  // namespace engine
