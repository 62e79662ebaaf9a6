/*
 * Collects vertices and triangle indices in two lists that grow independently. Indices are stored
 * unchecked when added, so a triangle may be added before its vertices; the range is checked when
 * GetUIVertexStream or FillMesh reads them out.
 */
#include "engine/ui/VertexHelper.h"

namespace engine {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int index) const {
    if (index < 0 || index >= currentVertCount()) return;
    vertex = vertices_[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
    if (index < 0 || index >= currentVertCount()) return;
    vertices_[static_cast<std::size_t>(index)] = vertex;
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector4& uv0) {
    UIVertex v = UIVertex::simpleVert();
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    vertices_.push_back(v);
}

void VertexHelper::AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
    indices_.push_back(idx0);
    indices_.push_back(idx1);
    indices_.push_back(idx2);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    // Taken before the corners are added, so it is the index of the first one. With 4 vertices
    // present the triangles are 4, 5, 6 and 6, 7, 4, sharing the diagonal.
    const int start = currentVertCount();
    for (const UIVertex& v : quad) vertices_.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices) {
    const int start = currentVertCount();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Incoming indices count from the start of the given vertices: after 10 existing ones, index 2
    // becomes 12.
    for (int i : indices) indices_.push_back(start + i);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices) {
    const int start = currentVertCount();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Rounds down to whole triangles: 8 vertices give 6 indices, and the last two are stored but
    // not drawn.
    const int count = static_cast<int>(vertices.size()) / 3 * 3;
    for (int i = 0; i < count; ++i) indices_.push_back(start + i);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    // Shared vertices are repeated, so a quad's 4 vertices come out as 6.
    for (int i : indices_) {
        if (i >= 0 && i < currentVertCount()) stream.push_back(vertices_[static_cast<std::size_t>(i)]);
    }
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    // Unused vertices are copied too, which keeps the indices valid without renumbering.
    mesh.vertices = vertices_;
    mesh.indices.clear();
    mesh.indices.reserve(indices_.size());
    // Triangles that name a missing vertex are dropped.
    const int n = currentVertCount();
    // Skips an incomplete last triangle. The sum is on the left because size() - 2 would wrap
    // around on an empty list.
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const int a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        mesh.indices.push_back(a);
        mesh.indices.push_back(b);
        mesh.indices.push_back(c);
    }
}

}  // namespace engine
