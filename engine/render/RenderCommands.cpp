/*
 * Collects blended triangles into shared vertex and index arrays, split into draws that each cover
 * one run of indices. Callers pick a draw with DrawFor and then add geometry, which extends the
 * last draw. MergeFlatDraws can afterwards regroup the runs to save draws; it rewrites indices and
 * draws but leaves the vertices where they are.
 */
#include "engine/render/RenderCommands.h"

#include <algorithm>
#include <limits>

namespace engine {

QuadDraw& QuadGeometry::DrawFor(const std::shared_ptr<Texture2D>& texture, bool clip, const Rect& clipRect) {
    if (!draws.empty()) {
        QuadDraw& last = draws.back();
        // Only the last draw is considered, because reusing an older one would change the drawing
        // order. The rectangle is compared only when clipping is on. The returned reference holds
        // until another draw is added.
        if (last.texture == texture && last.clip == clip && (!clip || last.clipRect == clipRect)) return last;
    }
    QuadDraw d;
    d.texture = texture;
    d.clip = clip;
    d.clipRect = clipRect;
    d.firstIndex = static_cast<std::uint32_t>(indices.size());
    draws.push_back(std::move(d));
    return draws.back();
}

void QuadGeometry::AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], const Color32& color) {
    // Indices are absolute within the shared array: with 8 vertices present the quad becomes 8, 9,
    // 10, 8, 10, 11.
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // Without an earlier DrawFor the indices belong to no draw, so call that first.
    if (!draws.empty()) draws.back().indexCount += 6;
}

void QuadGeometry::AddTriangles(const std::vector<QuadVertex>& verts, const std::vector<int>& tris) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    std::uint32_t added = 0;
    // A leftover of one or two indices at the end is ignored. A triangle with an index outside
    // verts is dropped whole, which keeps the remaining ones aligned in threes.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        bool ok = true;
        for (std::size_t k = 0; k < 3; ++k) ok = ok && tris[i + k] >= 0 && static_cast<std::size_t>(tris[i + k]) < verts.size();
        if (!ok) continue;
        for (std::size_t k = 0; k < 3; ++k) indices.push_back(base + static_cast<std::uint32_t>(tris[i + k]));
        added += 3;
    }
    if (!draws.empty()) draws.back().indexCount += added;
}

namespace {

// The screen area a draw covers (x, y of its vertices).
struct Area {
    // Starts inside out, so the first vertex sets all four sides and a draw without indices
    // overlaps nothing.
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    // Strict comparisons: areas 0 to 10 and 10 to 20 only touch and do not count as overlapping.
    bool Overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

bool SameState(const QuadDraw& a, const QuadDraw& b) {
    return a.texture == b.texture && a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
}

}  // namespace

void QuadGeometry::MergeFlatDraws() {
    if (draws.size() < 2) return;
    struct Batch {
        std::size_t first;              // the draw that opened it
        std::vector<std::size_t> parts;  // draws joined, in order
        // One area per part rather than a common box, which would also cover the gaps between
        // parts and prevent merges.
        std::vector<Area> areas;
    };
    std::vector<Batch> batches;
    for (std::size_t d = 0; d < draws.size(); ++d) {
        Area area;
        const QuadDraw& draw = draws[d];
        for (std::uint32_t i = draw.firstIndex; i < draw.firstIndex + draw.indexCount && i < indices.size(); ++i) {
            const Vector3& p = vertices[indices[i]].position;
            area.x0 = std::min(area.x0, p.x);
            area.y0 = std::min(area.y0, p.y);
            area.x1 = std::max(area.x1, p.x);
            area.y1 = std::max(area.y1, p.y);
        }
        // The draw must come after the last batch it overlaps; it may join
        // that one or any later one of its state.
        std::size_t earliest = 0;
        // Searches from the back for the newest batch the draw overlaps. Take texture 1 at x 0 to
        // 10, texture 2 at 20 to 30, then texture 1 at 40 to 50: the third overlaps neither and
        // joins the first. At 25 to 35 it would overlap the second and have to open a new batch.
        // Joining the overlapped batch itself is fine, as parts are appended in order.
        for (std::size_t b = batches.size(); b-- > 0;) {
            if (std::any_of(batches[b].areas.begin(), batches[b].areas.end(),
                            [&](const Area& a) { return a.Overlaps(area); })) {
                earliest = b;
                break;
            }
        }
        Batch* join = nullptr;
        for (std::size_t b = earliest; b < batches.size(); ++b) {
            if (SameState(draws[batches[b].first], draw)) {
                join = &batches[b];
                break;
            }
        }
        if (join == nullptr) {
            batches.push_back({d, {}, {}});
            join = &batches.back();
        }
        join->parts.push_back(d);
        join->areas.push_back(area);
    }
    // Nothing was joined, so the batches are the draws in their old order and the arrays can stay.
    if (batches.size() == draws.size()) return;
    std::vector<std::uint32_t> merged;
    merged.reserve(indices.size());
    std::vector<QuadDraw> out;
    out.reserve(batches.size());
    for (const Batch& b : batches) {
        // Takes texture and clip from the opening draw; the index range is set anew for the merged
        // array.
        QuadDraw q = draws[b.first];
        q.firstIndex = static_cast<std::uint32_t>(merged.size());
        for (std::size_t d : b.parts) {
            const QuadDraw& part = draws[d];
            const std::size_t from = std::min<std::size_t>(part.firstIndex, indices.size());
            const std::size_t to = std::min<std::size_t>(from + part.indexCount, indices.size());
            merged.insert(merged.end(), indices.begin() + from, indices.begin() + to);
        }
        q.indexCount = static_cast<std::uint32_t>(merged.size()) - q.firstIndex;
        out.push_back(std::move(q));
    }
    indices = std::move(merged);
    draws = std::move(out);
}

}  // namespace engine
