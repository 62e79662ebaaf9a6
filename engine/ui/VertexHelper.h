#pragma once

#include <array>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIVertex.h"

namespace engine {

// Builds a graphic's mesh: the graphic fills it, mesh modifiers change it,
// then it is copied into the graphic's UIMesh.
class VertexHelper {
public:
    void Clear();
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    // Out-of-range indices are ignored.
    void PopulateUIVertex(UIVertex& vertex, int index) const;
    void SetUIVertex(const UIVertex& vertex, int index);

    void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0);
    void AddVert(const UIVertex& vertex);
    void AddTriangle(int idx0, int idx1, int idx2);
    // Corners in order (bottom-left, top-left, top-right, bottom-right): two triangles.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);
    // Every three vertices make a triangle.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices);
    // One vertex per triangle corner.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    void FillMesh(UIMesh& mesh) const;

    // Direct access for modifiers that reorder triangles or move many vertices.
    std::vector<UIVertex>& vertices() { return vertices_; }
    std::vector<int>& indices() { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
