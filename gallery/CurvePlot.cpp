/*
 * Turns a list of samples into a thick line mesh. The setters store their values and mark the
 * vertices dirty. OnPopulateMesh then maps the samples to points through PointAt and emits two
 * vertices per point and two triangles per segment.
 */
#include "gallery/CurvePlot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/ui/VertexHelper.h"

namespace gallery {

using namespace engine;

void CurvePlot::SetSamples(std::vector<float> values) {
    values_ = std::move(values);
    SetVerticesDirty();
}

void CurvePlot::SetRange(float low, float high) {
    low_ = low;
    high_ = high;
    SetVerticesDirty();
}

void CurvePlot::SetThickness(float pixels) {
    thickness_ = pixels;
    SetVerticesDirty();
}

Vector2 CurvePlot::PointAt(float t, float v) const {
    const Rect r = GetPixelAdjustedRect();
    // An empty range uses a span of 1 to avoid dividing by zero. With low -1 and high 1, v = 0
    // lands at half height.
    const float span = high_ != low_ ? high_ - low_ : 1.0f;
    return {r.xMin() + t * r.width, r.yMin() + (v - low_) / span * r.height};
}

void CurvePlot::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const std::size_t n = values_.size();
    if (n < 2) return;
    std::vector<Vector2> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        points[i] = PointAt(static_cast<float>(i) / static_cast<float>(n - 1), values_[i]);
    }
    // A strip of quads; at each inner point the two sides meet on the mitre,
    // limited so that sharp turns do not spike.
    const Color32 c(color());
    const float half = thickness_ * 0.5f;
    auto direction = [&](std::size_t a, std::size_t b) {
        Vector2 d = points[b] - points[a];
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        return length > 1e-6f ? Vector2(d.x / length, d.y / length) : Vector2(1.0f, 0.0f);
    };
    for (std::size_t i = 0; i < n; ++i) {
        // An end point has one segment, which serves as both in and out, so the line is cut square
        // there.
        const Vector2 in = direction(i == 0 ? 0 : i - 1, i == 0 ? 1 : i);
        const Vector2 out = direction(i + 1 < n ? i : i - 1, i + 1 < n ? i + 1 : i);
        Vector2 tangent(in.x + out.x, in.y + out.y);
        const float tl = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
        // Where the line doubles straight back, in and out cancel and leave no tangent to
        // normalise.
        tangent = tl > 1e-6f ? Vector2(tangent.x / tl, tangent.y / tl) : out;
        const Vector2 normal(-tangent.y, tangent.x);
        // Cosine of half the turn: a right angle gives about 0.71, so offset is 1.41 times half;
        // the floor of 0.35 caps it near 2.86 times.
        const float cosine = std::max(0.35f, normal.x * -out.y + normal.y * out.x);
        const float offset = half / cosine;
        const Vector2 p = points[i];
        vh.AddVert(Vector3(p.x + normal.x * offset, p.y + normal.y * offset, 0.0f), c, Vector4(0, 1, 0, 0));
        vh.AddVert(Vector3(p.x - normal.x * offset, p.y - normal.y * offset, 0.0f), c, Vector4(0, 0, 0, 0));
        if (i > 0) {
            // Point i owns vertices 2i and 2i + 1, so the quad for i = 1 joins 0 and 1 to 2 and 3.
            const int a = static_cast<int>(2 * (i - 1));
            vh.AddTriangle(a, a + 2, a + 3);
            vh.AddTriangle(a + 3, a + 1, a);
        }
    }
}

}  // namespace gallery
