/*
 * Records shapes in data coordinates and turns them into triangles when the element's mesh is
 * built. The Add methods, Clear and SetDataRect only change the stored state and mark the vertices
 * dirty; OnPopulateMesh then walks the list and maps each point through ToLocal. Positions thus
 * follow the data range and the element's size, while line widths and dot diameters do not scale
 * with them.
 */
#include "gallery/PlotCanvas.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/ui/VertexHelper.h"

namespace gallery {

using namespace engine;

namespace {

constexpr int DOT_SEGMENTS = 16;
constexpr float PI = 3.14159265358979f;

// The corners must go round the edge in order, because the two triangles share the diagonal from
// the first corner to the third.
void Quad(VertexHelper& vh, const Vector2 (&corners)[4], const Color32& c) {
    // Indices count from the vertices already in the mesh, since all shapes share one.
    const int first = vh.currentVertCount();
    for (const Vector2& p : corners) vh.AddVert(Vector3(p.x, p.y, 0.0f), c, Vector4(0, 0, 0, 0));
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first + 2, first + 3, first);
}

}  // namespace

// Shapes already added are remapped too, as they are stored unmapped.
void PlotCanvas::SetDataRect(const Vector2& min, const Vector2& max) {
    dataMin_ = min;
    dataMax_ = max;
    SetVerticesDirty();
}

void PlotCanvas::Clear() {
    shapes_.clear();
    SetVerticesDirty();
}

void PlotCanvas::AddFill(const Vector2& min, const Vector2& max, const Color& color) {
    shapes_.push_back({Kind::Fill, min, max, 0.0f, color});
    SetVerticesDirty();
}

// Four separate lines round the rectangle; the extra length each line gets at its ends fills the
// corners.
void PlotCanvas::AddOutline(const Vector2& min, const Vector2& max, float width, const Color& color) {
    AddLine(min, {max.x, min.y}, width, color);
    AddLine({max.x, min.y}, max, width, color);
    AddLine(max, {min.x, max.y}, width, color);
    AddLine({min.x, max.y}, min, width, color);
}

void PlotCanvas::AddLine(const Vector2& a, const Vector2& b, float width, const Color& color) {
    shapes_.push_back({Kind::Line, a, b, width, color});
    SetVerticesDirty();
}

void PlotCanvas::AddPolyline(const std::vector<Vector2>& points, float width, const Color& color) {
    // Starts at the second point, so an empty list or a single point adds nothing.
    for (std::size_t i = 1; i < points.size(); ++i) AddLine(points[i - 1], points[i], width, color);
}

void PlotCanvas::AddDot(const Vector2& center, float diameter, const Color& color) {
    shapes_.push_back({Kind::Dot, center, center, diameter, color});
    SetVerticesDirty();
}

Vector2 PlotCanvas::ToLocal(const Vector2& data) const {
    const Rect r = GetPixelAdjustedRect();
    // An empty range counts as 1 to avoid dividing by zero.
    const float w = dataMax_.x != dataMin_.x ? dataMax_.x - dataMin_.x : 1.0f;
    const float h = dataMax_.y != dataMin_.y ? dataMax_.y - dataMin_.y : 1.0f;
    return {r.xMin() + (data.x - dataMin_.x) / w * r.width, r.yMin() + (data.y - dataMin_.y) / h * r.height};
}

void PlotCanvas::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    for (const Shape& s : shapes_) {
        const Color32 c(s.color);
        switch (s.kind) {
            case Kind::Fill: {
                const Vector2 lo = ToLocal(s.a), hi = ToLocal(s.b);
                Quad(vh, {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}}, c);
                break;
            }
            case Kind::Line: {
                const Vector2 p = ToLocal(s.a), q = ToLocal(s.b);
                // Measured after mapping, so a line keeps its thickness even when the two axes are
                // scaled differently.
                const float dx = q.x - p.x, dy = q.y - p.y;
                const float length = std::sqrt(dx * dx + dy * dy);
                // A line this short has no usable direction, and dividing by its length would
                // spoil the vertices. Repeated points in a polyline are skipped this way.
                if (length < 1e-6f) break;
                // Half the width across the line, and half of it past each end so that joints close.
                const float half = s.size * 0.5f;
                const Vector2 along(dx / length * half, dy / length * half);
                // The same vector turned by 90 degrees. A line from (0, 0) to (10, 0) of width 2
                // has along (1, 0) and across (0, 1), so it covers x from -1 to 11 and y from -1
                // to 1.
                const Vector2 across(-along.y, along.x);
                const Vector2 from = p - along, to = q + along;
                Quad(vh, {from + across, to + across, to - across, from - across}, c);
                break;
            }
            case Kind::Dot: {
                const Vector2 center = ToLocal(s.a);
                const float radius = s.size * 0.5f;
                // A fan: the centre comes first, then the 16 rim points that the triangles below
                // refer to.
                const int first = vh.currentVertCount();
                vh.AddVert(Vector3(center.x, center.y, 0.0f), c, Vector4(0, 0, 0, 0));
                for (int i = 0; i < DOT_SEGMENTS; ++i) {
                    const float angle = 2.0f * PI * static_cast<float>(i) / DOT_SEGMENTS;
                    vh.AddVert(Vector3(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), 0.0f),
                               c, Vector4(0, 0, 0, 0));
                }
                for (int i = 0; i < DOT_SEGMENTS; ++i) {
                    // The remainder closes the circle: the last triangle, i = 15, joins rim point
                    // 15 back to rim point 0.
                    vh.AddTriangle(first, first + 1 + i, first + 1 + (i + 1) % DOT_SEGMENTS);
                }
                break;
            }
        }
    }
}

}  // namespace gallery

ENGINE_COMPONENT(gallery::PlotCanvas)
