#include "engine/render/RenderCommands.h"

namespace engine {

QuadDraw& QuadGeometry::DrawFor(const std::shared_ptr<Texture2D>& texture, bool clip, const Rect& clipRect) {
    if (!draws.empty()) {
        QuadDraw& last = draws.back();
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
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (!draws.empty()) draws.back().indexCount += 6;
}

void QuadGeometry::AddTriangles(const std::vector<QuadVertex>& verts, const std::vector<int>& tris) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    std::uint32_t added = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        bool ok = true;
        for (std::size_t k = 0; k < 3; ++k) ok = ok && tris[i + k] >= 0 && static_cast<std::size_t>(tris[i + k]) < verts.size();
        if (!ok) continue;
        for (std::size_t k = 0; k < 3; ++k) indices.push_back(base + static_cast<std::uint32_t>(tris[i + k]));
        added += 3;
    }
    if (!draws.empty()) draws.back().indexCount += added;
}

}  // namespace engine
