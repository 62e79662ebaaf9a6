/*
 * Turns the UISystem's draw list into quads for the renderer. The root canvas decides where an
 * item goes: world-space items into the views of cameras whose culling mask has their layer, the
 * others into the overlay in screen pixels, with masks reduced to one clip rectangle. AddItem
 * serves both and tells them apart by pixelsPerUnit, which is 0 for the overlay; it sends labels
 * to AddText and copies other meshes with the tint applied. Immediate-mode labels are parsed and
 * laid out on each overlay pass and reach AddText directly.
 */
#include "engine/ui/CanvasDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool IsWorldSpace(const UIDrawItem& item) {
    Canvas* canvas = item.canvas.get();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    return root && root->renderMode() == RenderMode::WorldSpace;
}

// Works on 0..1 values: a byte of 204 is 0.8 and becomes 0.4 under a tint of 0.5.
Color32 Tinted(const Color32& c, const Color& tint) {
    return Color32(Color(c.r / 255.0f * tint.r, c.g / 255.0f * tint.g, c.b / 255.0f * tint.b, c.a / 255.0f * tint.a));
}

// The screen rectangle (pixels) a graphic covers, for overlays.
Rect ScreenRectOf(const RectTransform& rt) {
    std::array<Vector3, 4> c;
    rt.GetWorldCorners(c);
    // All four corners are compared because the rectangle may be rotated; the result is then the
    // box around it, larger than the rectangle itself.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // The far edge never falls below the near one. Spans 0..10 and 20..30 give 20..20, a width of
    // 0, which AddToOverlay recognises as nothing to draw.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Clipping of an overlay item: rectangle masks and stencil masks (by their rectangles).
bool OverlayClip(const UIDrawItem& item, Rect& clip) {
    // Stays false when nothing clips; clip then keeps the caller's value and must not be used.
    bool any = false;
    if (item.hasClipRect) {
        clip = item.clipRect;
        any = true;
    }
    for (const Ref<Mask>& m : item.masks) {
        Mask* mask = m.get();
        if (mask == nullptr || !mask->MaskEnabled()) continue;
        RectTransform* rt = mask->rectTransform();
        if (rt == nullptr) continue;
        Rect r = ScreenRectOf(*rt);
        // The first rectangle is taken as it is, since there is nothing yet to intersect it with.
        clip = any ? Intersection(clip, r) : r;
        any = true;
    }
    return any;
}

CanvasDrawing g_canvasDrawing;

}  // namespace

CanvasDrawing::CanvasDrawing() : DrawContributor(DrawOrder::kCanvases) {}

void CanvasDrawing::AddText(QuadGeometry& quads, const TextLayout::Result& layout, const Font& font,
                            const Rect& rect, TextAnchor alignment, const Matrix4x4& toWorld, float pixelsPerUnit,
                            float characterSpacing, const Color& tint, bool clip, const Rect& clipRect) {
    GlyphAtlas* atlas = GlyphAtlas::current();
    if (atlas == nullptr || layout.lines.empty() || tint.a <= 0.0f) return;
    // The alignments are numbered row by row from the top left: 5 gives column 2 and row 1, the
    // right edge at middle height.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    // The upper edge of the text block, with y up. Centred on y 50, a layout 20 high starts at 60.
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + layout.height * 0.5f : rect.yMin() + layout.height;
    bool drawStarted = false;
    for (const TextLayout::Line& line : layout.lines) {
        float maxSize = 0.0f;
        // The largest run sets the baseline, so runs of different sizes on a line stand on the
        // same one.
        for (const TextRun& r : line.runs) maxSize = std::max(maxSize, r.fontSize);
        const float baseline = top - font.Ascender(maxSize);
        // Each line is placed by its own width, so centred lines of unequal length are centred one
        // by one.
        float x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - line.width * 0.5f : rect.xMax() - line.width;
        for (const TextRun& run : line.runs) {
            // Glyphs are requested in whole pixel sizes and scaled back to layout units: size 12
            // at 1.5 pixels per unit asks for 18 pixels, each 12 / 18 units wide. Above 512 the
            // glyphs are stretched, so the text keeps its size.
            const int pixelSize = std::clamp(static_cast<int>(std::lround(run.fontSize * pixelsPerUnit)), 1, 512);
            const float unitsPerPixel = run.fontSize / static_cast<float>(pixelSize);
            const Color colour(run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * tint.a);
            std::size_t pos = 0;
            while (pos < run.text.size()) {
                char32_t cp = Utf8::Next(run.text, pos);
                GlyphAtlas::Glyph g;
                // A glyph that is missing or has no area, such as a space, adds no quad, but the
                // pen still advances below.
                if (atlas->GetGlyph(cp, pixelSize, run.bold, run.italic, g) && g.width > 0.0f && g.height > 0.0f) {
                    // The draw is opened at the first visible glyph, so text without one leaves no
                    // empty draw behind.
                    if (!drawStarted) {
                        quads.DrawFor(atlas->texture(), clip, clipRect);
                        drawStarted = true;
                    }
                    float x0 = x + g.left * unitsPerPixel;
                    float y1 = baseline + g.top * unitsPerPixel;
                    float x1 = x0 + g.width * unitsPerPixel;
                    float y0 = y1 - g.height * unitsPerPixel;
                    // Corners and texture coordinates run in the same order, from the bottom left
                    // by way of the bottom right; changing one order alone would twist the glyphs.
                    const Vector3 corners[4] = {toWorld.MultiplyPoint3x4({x0, y0, 0}), toWorld.MultiplyPoint3x4({x1, y0, 0}),
                                                toWorld.MultiplyPoint3x4({x1, y1, 0}), toWorld.MultiplyPoint3x4({x0, y1, 0})};
                    const Vector2 uvs[4] = {{g.uv.xMin(), g.uv.yMin()}, {g.uv.xMax(), g.uv.yMin()},
                                            {g.uv.xMax(), g.uv.yMax()}, {g.uv.xMin(), g.uv.yMax()}};
                    quads.AddQuad(corners, uvs, Color32(colour));
                }
                // Spacing counts in hundredths of the font size: 10 at size 20 adds 2 units.
                x += font.GetAdvance(cp, run.fontSize, run.bold) + characterSpacing * run.fontSize / 100.0f;
            }
        }
        top -= line.height;
    }
}

void CanvasDrawing::AddItem(QuadGeometry& quads, const UIDrawItem& item, bool clip, const Rect& clipRect,
                            float pixelsPerUnit, RenderStats& stats) {
    // Such a graphic only gives the mask its shape.
    if (item.isMaskGraphic && !item.writesColor) return;
    if (item.tint.a <= 0.0f) return;  // a canvas group at alpha 0 leaves no trace
    if (TextLabel* label = item.label.get()) {
        RectTransform* rt = label->rectTransform();
        if (rt == nullptr) return;
        bool textClip = clip;
        Rect textClipRect = clipRect;
        const Matrix4x4& toWorld = rt->localToWorldMatrix();
        float scale = std::fabs(rt->lossyScale().y);
        // Overlay text takes its resolution from the vertical world scale, so a canvas scaled by 2
        // asks for glyphs twice as large and stays sharp. A scale of 0 falls back to 1.
        float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : (scale > 0.0f ? scale : 1.0f);
        // Limited to the overlay, because ScreenRectOf reads world coordinates as pixels.
        if (label->overflowMode() == TextOverflowModes::Masking && pixelsPerUnit <= 0.0f) {
            Rect own = ScreenRectOf(*rt);
            textClipRect = textClip ? Intersection(textClipRect, own) : own;
            textClip = true;
        }
        AddText(quads, label->textInfo(), *label->font(), rt->rect(), label->alignment(), toWorld, ppu,
                label->characterSpacing(), item.tint, textClip, textClipRect);
        ++stats.uiGraphics;
        return;
    }
    if (item.vertices.empty() || item.indices.empty()) return;
    // Opens the draw that the triangles below belong to; the check for empty lists has to come
    // first.
    quads.DrawFor(item.texture ? item.texture : nullptr, clip, clipRect);
    std::vector<QuadVertex> verts;
    verts.reserve(item.vertices.size());
    for (const UIVertex& v : item.vertices) {
        verts.push_back({v.position, Vector2(v.uv0.x, v.uv0.y), Tinted(v.color, item.tint)});
    }
    quads.AddTriangles(verts, item.indices);
    ++stats.uiGraphics;
}

void CanvasDrawing::AddToOverlay(OverlayView& overlay, RenderStats& stats) {
    if (!Engine::HasCurrent()) return;
    UISystem* ui = Engine::Current().FindSystem<UISystem>();
    // Runs before the first glyph is requested in this pass, and also when there is no UISystem.
    if (GlyphAtlas* atlas = GlyphAtlas::current()) atlas->BeginFrame();
    if (ui == nullptr) return;
    for (const UIDrawItem& item : ui->drawList()) {
        if (IsWorldSpace(item)) continue;
        Rect clip;
        bool clipped = OverlayClip(item, clip);
        if (clipped && (clip.width <= 0.0f || clip.height <= 0.0f)) continue;
        AddItem(overlay.quads, item, clipped, clip, 0.0f, stats);
    }
    // Immediate-mode labels, over everything, in call order.
    const float screenHeight = static_cast<float>(overlay.height);
    for (const GUILabelCommand& cmd : ui->guiLabels()) {
        const GUIStyle& style = cmd.style;
        const float size = static_cast<float>(style.effectiveFontSize());
        bool bold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
        bool italic = style.fontStyle == FontStyle::Italic || style.fontStyle == FontStyle::BoldAndItalic;
        auto markup = TextMarkup::Parse(cmd.text, cmd.color, size, bold, italic, style.richText);
        std::shared_ptr<Font> font = Font::Default();
        // Without word wrap the layout gets a width of 0 instead of the label's width.
        auto layout = TextLayout::Layout(markup.runs, *font, size, style.wordWrap ? cmd.position.width : 0.0f);
        // Label positions count downwards from the top, the overlay upwards from the bottom: on a
        // screen 600 high, y 10 with height 20 becomes 570.
        Rect rect(cmd.position.x, screenHeight - cmd.position.y - cmd.position.height, cmd.position.width,
                  cmd.position.height);
        // The rectangle is already in pixels, hence the identity matrix and one pixel per unit.
        AddText(overlay.quads, layout, *font, rect, style.alignment, Matrix4x4::identity(), 1.0f, 0.0f, Color::white(),
                false, Rect());
    }
}

void CanvasDrawing::AddToView(const Camera& camera, RenderView& view, RenderStats& stats) {
    if (!Engine::HasCurrent()) return;
    UISystem* ui = Engine::Current().FindSystem<UISystem>();
    if (ui == nullptr) return;
    const int mask = camera.cullingMask();
    for (const UIDrawItem& item : ui->drawList()) {
        if (!IsWorldSpace(item)) continue;
        Graphic* g = item.graphic.get();
        if (g == nullptr) continue;
        int layer = g->gameObject()->layer();
        // The range is checked first because shifting an int by a negative amount or by 32 and
        // more is undefined. Layer 3 needs bit value 8 in the mask.
        if (layer < 0 || layer >= 32 || (mask & (1 << layer)) == 0) continue;
        // World-space items pass no clip rectangle, and the fixed 1 makes the glyph size in pixels
        // follow the font size alone.
        AddItem(view.quads, item, false, Rect(), 1.0f, stats);
    }
}

}  // namespace engine
