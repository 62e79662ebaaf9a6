#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawContributor.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Camera;
class Font;
struct OverlayView;
struct QuadGeometry;
struct RenderStats;
struct RenderView;
struct UIDrawItem;

// Turns the UI system's draw list into quads: overlay and screen-space
// canvases (and GUI labels) over the screen, world-space canvases with each
// camera's view. Images draw their own mesh; labels draw their laid-out
// lines with the glyphs of GlyphAtlas::current(). Graphics whose tint has no
// alpha (a canvas group at 0) and hidden mask graphics are skipped. Stencil
// masks clip by their rectangle (scissor), on overlays only. One instance
// hands the render system the canvases (DrawOrder::kCanvases).
class CanvasDrawing : public DrawContributor {
public:
    CanvasDrawing();

    // Overlay and screen-space canvases, then the GUI labels.
    void AddToOverlay(OverlayView& overlay, RenderStats& stats) override;
    // World-space canvases on the camera's culling layers.
    void AddToView(const Camera& camera, RenderView& view, RenderStats& stats) override;

    // One graphic. pixelsPerUnit > 0 sets the text raster scale; 0 takes it
    // from the graphic's scale (overlays, where world units are pixels).
    static void AddItem(QuadGeometry& quads, const UIDrawItem& item, bool clip, const Rect& clipRect,
                        float pixelsPerUnit, RenderStats& stats);

    // Laid-out lines placed in `rect` (local units) with the alignment and
    // turned into glyph quads through `toWorld`.
    static void AddText(QuadGeometry& quads, const TextLayout::Result& layout, const Font& font, const Rect& rect,
                        TextAnchor alignment, const Matrix4x4& toWorld, float pixelsPerUnit, float characterSpacing,
                        const Color& tint, bool clip, const Rect& clipRect);
};

}  // namespace engine
