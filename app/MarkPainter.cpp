/*
 * Turns each mark into coloured triangles appended to one shared QuadGeometry. Discs and stars go
 * through Fan(), rings through Band(), while bars and ground quads add their four corners
 * directly. What sets a ground mark apart from a billboard is the pair of axes handed to these
 * helpers: world x and z, or the camera's right and up. Every shape calls White() before it adds
 * triangles, because a text may have come in between and shapes need the untextured draw. Text
 * takes its own path through markup, layout and the glyph atlas.
 */
#include "app/MarkPainter.h"

#include <cmath>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderCommands.h"
#include "engine/ui/CanvasDrawing.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

using namespace engine;

namespace ringaway_app {

namespace {
constexpr int kRound = 24;  // rim points of a circle
constexpr float kTau = 6.2831853f;
constexpr float kTextSize = 48.0f;  // glyph raster size in pixels
// Neither axis has a y part, so a ground disc or ring stays at the height of its centre.
const Vector3 kGroundA(1.0f, 0.0f, 0.0f);
const Vector3 kGroundB(0.0f, 0.0f, 1.0f);
}  // namespace

// Only a reference to the quads is kept, so they must outlive the painter. The axes are copied, so
// a camera that turns needs a new painter.
MarkPainter::MarkPainter(QuadGeometry& quads, const Vector3& right, const Vector3& up)
    : quads_(quads), right_(right), up_(up) {}

void MarkPainter::White() { quads_.DrawFor(nullptr, false, engine::Rect()); }

// Vertex 0 is the centre and vertices 1 to `count` are the rim; `radii` must hold `count` values.
// Inner and outer colours sit on the vertices, and the blend between them comes from interpolation
// across each triangle.
void MarkPainter::Fan(const Vector3& centre, const Vector3& a, const Vector3& b, const float* radii, int count,
                      float turn, const Color& inner, const Color& outer) {
    White();
    std::vector<QuadVertex> verts;
    verts.reserve(static_cast<std::size_t>(count) + 1);
    verts.push_back({centre, Vector2(0.5f, 0.5f), Color32(inner)});
    const Color32 rim(outer);
    for (int i = 0; i < count; ++i) {
        const float angle = turn + kTau * static_cast<float>(i) / static_cast<float>(count);
        verts.push_back({centre + a * (std::cos(angle) * radii[i]) + b * (std::sin(angle) * radii[i]),
                         Vector2(0.5f, 0.5f), rim});
    }
    std::vector<int> tris;
    tris.reserve(static_cast<std::size_t>(count) * 3);
    // The modulo closes the fan: with 24 rim points the last triangle is 0, 24, 1.
    for (int i = 0; i < count; ++i) tris.insert(tris.end(), {0, 1 + i, 1 + (i + 1) % count});
    quads_.AddTriangles(verts, tris);
}

// Each step round the circle adds two vertices, the one at r0 on an even index and the one at r1
// on the odd index after it. The triangle indices below rely on that order.
void MarkPainter::Band(const Vector3& centre, const Vector3& a, const Vector3& b, float r0, float r1,
                       const Color& color) {
    White();
    std::vector<QuadVertex> verts;
    verts.reserve(kRound * 2);
    const Color32 c(color);
    for (int i = 0; i < kRound; ++i) {
        const float angle = kTau * static_cast<float>(i) / static_cast<float>(kRound);
        const Vector3 dir = a * std::cos(angle) + b * std::sin(angle);
        verts.push_back({centre + dir * r0, Vector2(0.5f, 0.5f), c});
        verts.push_back({centre + dir * r1, Vector2(0.5f, 0.5f), c});
    }
    std::vector<int> tris;
    tris.reserve(kRound * 6);
    for (int i = 0; i < kRound; ++i) {
        const int j = (i + 1) % kRound;
        // Two triangles join pair i to pair j. The last segment wraps round: i = 23 and j = 0 give
        // 46, 47, 1 and 46, 1, 0.
        tris.insert(tris.end(), {2 * i, 2 * i + 1, 2 * j + 1, 2 * i, 2 * j + 1, 2 * j});
    }
    quads_.AddTriangles(verts, tris);
}

void MarkPainter::GroundDisc(const Vector3& centre, float radius, const Color& inner, const Color& outer) {
    float radii[kRound];
    for (float& r : radii) r = radius;
    Fan(centre, kGroundA, kGroundB, radii, kRound, 0.0f, inner, outer);
}

void MarkPainter::GroundRing(const Vector3& centre, float innerRadius, float outerRadius, const Color& color) {
    Band(centre, kGroundA, kGroundB, innerRadius, outerRadius, color);
}

void MarkPainter::Disc(const Vector3& centre, float radius, const Color& color) {
    float radii[kRound];
    for (float& r : radii) r = radius;
    Fan(centre, right_, up_, radii, kRound, 0.0f, color, color);
}

void MarkPainter::Ring(const Vector3& centre, float innerRadius, float outerRadius, const Color& color) {
    Band(centre, right_, up_, innerRadius, outerRadius, color);
}

void MarkPainter::Star(const Vector3& centre, float radius, float turn, const Color& color) {
    float radii[10];
    // Tips and notches alternate, so ten rim points make five tips; a radius of 1 puts the notches
    // at 0.45.
    for (int i = 0; i < 10; ++i) radii[i] = i % 2 == 0 ? radius : radius * 0.45f;
    // The extra quarter turn starts at the `up` axis (cosine 0, sine 1), so a star with `turn` 0
    // has a tip pointing straight up.
    Fan(centre, right_, up_, radii, 10, turn + kTau * 0.25f, color, color);
}

void MarkPainter::Bar(const Vector3& centre, float width, float height, const Color& bottom, const Color& top) {
    White();
    // Half extents, since the corners are laid out on both sides of the centre.
    const Vector3 x = right_ * (width * 0.5f), y = up_ * (height * 0.5f);
    const Vector2 uv(0.5f, 0.5f);
    const Color32 b(bottom), t(top);
    quads_.AddTriangles({{centre - x - y, uv, b}, {centre + x - y, uv, b}, {centre + x + y, uv, t}, {centre - x + y, uv, t}},
                        {0, 1, 2, 0, 2, 3});
}

void MarkPainter::GroundQuad(const Vector3 (&corners)[4], const Color& near, const Color& far) {
    White();
    const Vector2 uv(0.5f, 0.5f);
    const Color32 n(near), f(far);
    // The first two corners take `near` and the last two `far`, so the order of the corners also
    // decides which way the colours run. The quad is split along the diagonal from corner 0 to
    // corner 2.
    quads_.AddTriangles({{corners[0], uv, n}, {corners[1], uv, n}, {corners[2], uv, f}, {corners[3], uv, f}},
                        {0, 1, 2, 0, 2, 3});
}

void MarkPainter::Text(const std::string& text, const Vector3& centre, float height, const Color& color) {
    const std::shared_ptr<Font> font = Font::Default();
    if (!font) return;
    const TextMarkup::Result markup = TextMarkup::Parse(text, color, kTextSize, true, false, false);
    const TextLayout::Result layout = TextLayout::Layout(markup.runs, *font, kTextSize, 0.0f);
    // Local units are raster pixels; the matrix scales them to `height` in world units.
    const float scale = height / kTextSize;
    const Vector3 x = right_ * scale, y = up_ * scale;
    // The columns are the text's x axis, its y axis, an empty depth axis as the glyphs are flat,
    // and the position. A height of 0.6 gives a scale of 0.6 / 48 = 0.0125 world units per raster
    // pixel.
    const Matrix4x4 toWorld(Vector4(x.x, x.y, x.z, 0.0f), Vector4(y.x, y.y, y.z, 0.0f), Vector4(0, 0, 0, 0),
                            Vector4(centre.x, centre.y, centre.z, 1.0f));
    const float half = kTextSize * 4.0f;
    // The box is 384 by 48 pixels around the local origin, so middle-centre alignment puts the
    // text's middle on `centre`. The colour went in with the markup above, hence the plain white
    // here.
    CanvasDrawing::AddText(quads_, layout, *font, engine::Rect(-half, -kTextSize * 0.5f, half * 2.0f, kTextSize),
                           TextAnchor::MiddleCenter, toWorld, 1.0f, 0.0f, Color::white(), false, engine::Rect());
}

}  // namespace ringaway_app
