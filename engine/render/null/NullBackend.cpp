/*
 * Renders without a GPU: draws are counted, and pixels are produced by SoftwareRasterizer in
 * ordinary memory. Views with a render texture go to that texture's CPU pixels. Views without one,
 * and the overlay, go to a screen buffer that exists only once BeginFrame has run with drawScreen_
 * on; otherwise they are counted and nothing more. ReadPixels copies from the same buffers.
 */
#include "engine/render/null/NullBackend.h"

#include <algorithm>

#include "engine/render/RenderCommands.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/null/SoftwareRasterizer.h"

namespace engine {

namespace {

// One per batch, however many instances it has, and one per quad draw: 3 opaque batches, 1
// transparent and 2 quad draws make 6. Empty batches count too.
int CountDraws(const RenderView& view) {
    return static_cast<int>(view.opaque.size() + view.transparent.size() + view.quads.draws.size());
}

}  // namespace

void NullBackend::BeginFrame(int screenWidth, int screenHeight) {
    if (!drawScreen_) return;
    if (screenWidth != screenWidth_ || screenHeight != screenHeight_) {
        screenWidth_ = std::max(1, screenWidth);
        screenHeight_ = std::max(1, screenHeight);
        std::size_t n = static_cast<std::size_t>(screenWidth_) * static_cast<std::size_t>(screenHeight_);
        // Only a change of size resets the screen, to opaque black with depth 1. At an unchanged
        // size the last frame's pixels stay until a view clears or covers them.
        screen_.assign(n, Color32(0, 0, 0, 255));
        screenDepth_.assign(n, 1.0f);
    }
}

// Counting comes first, so the stats are the same whether or not there is a surface to draw on.
void NullBackend::DrawView(const RenderView& view, RenderStats& stats) {
    stats.drawCalls += CountDraws(view);
    SoftwareRasterizer::Surface surface;
    if (view.target) {
        RenderTexture& rt = *view.target;
        surface.width = rt.width();
        surface.height = rt.height();
        surface.color = rt.cpuPixels().data();
        // A render texture made without depth gives a null depth pointer, so the surface has
        // colour only.
        surface.depth = rt.depth() > 0 ? rt.cpuDepth().data() : nullptr;
    } else if (drawScreen_ && !screen_.empty()) {
        surface.width = screenWidth_;
        surface.height = screenHeight_;
        surface.color = screen_.data();
        surface.depth = screenDepth_.data();
    } else {
        return;
    }
    bool clearColor = view.clearFlags == CameraClearFlags::Skybox || view.clearFlags == CameraClearFlags::SolidColor;
    bool clearDepth = view.clearFlags != CameraClearFlags::Nothing;
    SoftwareRasterizer::Clear(surface, view.pixelRect, clearColor, view.clearColor, clearDepth);
    for (const MeshBatch& b : view.opaque) SoftwareRasterizer::DrawMeshes(surface, view, b);
    for (const MeshBatch& b : view.transparent) SoftwareRasterizer::DrawMeshes(surface, view, b);
    if (!view.quads.empty()) {
        SoftwareRasterizer::DrawQuads(surface, view.pixelRect, view.projection * view.view, view.quads, true);
    }
}

void NullBackend::DrawOverlay(const OverlayView& overlay, RenderStats& stats) {
    stats.drawCalls += static_cast<int>(overlay.quads.draws.size());
    if (!drawScreen_ || screen_.empty() || overlay.quads.empty()) return;
    SoftwareRasterizer::Surface surface{screenWidth_, screenHeight_, screen_.data(), nullptr};
    Rect viewport(0.0f, 0.0f, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    // Overlay units are stretched over the whole screen buffer, whatever its size in pixels.
    Matrix4x4 pixels = Matrix4x4::Ortho(0.0f, static_cast<float>(overlay.width), 0.0f,
                                        static_cast<float>(overlay.height), -10000.0f, 10000.0f);
    SoftwareRasterizer::DrawQuads(surface, viewport, pixels, overlay.quads, false);
}

bool NullBackend::ReadPixels(const RenderTexture* source, int x, int y, int width, int height,
                             std::vector<Color32>& out) {
    int w = 0, h = 0;
    const std::vector<Color32>* pixels = nullptr;
    if (source) {
        w = source->width();
        h = source->height();
        pixels = &source->cpuPixelsIfAny();
    } else {
        if (!drawScreen_ || screen_.empty()) return false;
        w = screenWidth_;
        h = screenHeight_;
        pixels = &screen_;
    }
    // Checked before the empty case below, so a bad rectangle fails even on a texture that was
    // never drawn.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > w || y + height > h) return false;
    out.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
    if (pixels->empty()) return true;  // never drawn: transparent black
    for (int row = 0; row < height; ++row) {
        // Rows lie one after another, w pixels each. With w = 100, x = 2 and y = 3, row 1 is
        // copied from index (3 + 1) * 100 + 2 = 402. The cast widens the product so that it can't
        // overflow an int.
        auto from = pixels->begin() + static_cast<std::ptrdiff_t>(y + row) * w + x;
        std::copy(from, from + width, out.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    return true;
}

}  // namespace engine
