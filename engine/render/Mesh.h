#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

// Triangles with per-vertex positions, normals, texture coordinates and
// colours, split in sub-meshes (one material each). A triangle's front face
// is the side from which its corners run clockwise, so its outward normal is
// Cross(b - a, c - a). Bounds follow the vertices; version() rises with every
// change so that renderers know when to upload again.
class Mesh : public Asset {
public:
    explicit Mesh(std::string name = {});
    static std::shared_ptr<Mesh> Create(std::string name = {});

    // The shared built-in mesh of a shape (made once per process).
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Triangles that refer past the new vertex count are dropped (with an error).
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Every sub-mesh's triangles, one after the other.
    std::vector<int> triangles() const;
    // Sets sub-mesh 0 and makes it the only one.
    bool SetTriangles(std::vector<int> triangles) {
        if (subMeshes_.size() > 1) subMeshes_.resize(1);
        return SetTriangles(std::move(triangles), 0, true);
    }
    // False (and unchanged, with an error) when the count is not a multiple of
    // three, an index is outside the vertices or the sub-mesh does not exist.
    bool SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds = true);
    const std::vector<int>& GetTriangles(int subMesh) const;
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    int triangleCount() const;

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the sum of its triangles' face normals, normalised.
    void RecalculateNormals();
    void Clear();

    std::uint64_t version() const { return version_; }

private:
    void Touch() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_{1};
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
