/*
 * Stores the geometry and keeps the triangle indices inside the vertex list. SetTriangles refuses
 * bad indices and SetVertices empties sub-meshes that a shorter list would break, which lets
 * RecalculateNormals index without checks. Vertices therefore have to be set before the triangles
 * that use them. Changes to the vertex data or triangles end in Touch, which raises the version.
 */
#include "engine/render/Mesh.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/render/Primitives.h"

namespace engine {

Mesh::Mesh(std::string name) : Asset(std::move(name)) {}

std::shared_ptr<Mesh> Mesh::Create(std::string name) { return std::make_shared<Mesh>(std::move(name)); }

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    // All six shapes are built together on the first call, whichever one is asked for, and the
    // enum's value is the array index. A value outside 0 to 5 falls back to the cube; a negative
    // one turns into a huge index in the cast and is caught by the same test.
    static const std::array<std::shared_ptr<Mesh>, 6> meshes = [] {
        std::array<std::shared_ptr<Mesh>, 6> m;
        for (int i = 0; i < 6; ++i) m[static_cast<std::size_t>(i)] = Primitives::BuildMesh(static_cast<PrimitiveType>(i));
        return m;
    }();
    auto index = static_cast<std::size_t>(type);
    if (index >= meshes.size()) index = static_cast<std::size_t>(PrimitiveType::Cube);
    return meshes[index];
}

// Only the upper end is tested, because SetTriangles has already refused negative indices. Going
// from 8 vertices to 4 empties a sub-mesh that holds index 5 and keeps one that uses only 0 to 3.
// Normals, texture coordinates and colours are left as they were.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    const int count = vertexCount();
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
        auto& tris = subMeshes_[s];
        bool bad = false;
        for (int i : tris) bad = bad || i >= count;
        if (bad) {
            Debug::LogError("Mesh.SetVertices: sub-mesh " + std::to_string(s) + " of '" + name() +
                            "' refers past the new vertex count; its triangles were removed");
            tris.clear();
        }
    }
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Touch();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// Every check comes before the move, so a refusal leaves the stored list and the version alone.
bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError("Mesh.SetTriangles: sub-mesh " + std::to_string(subMesh) + " does not exist in '" + name() +
                        "' (it has " + std::to_string(subMeshCount()) + ")");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh.SetTriangles: " + std::to_string(triangles.size()) +
                        " indices given, not a multiple of 3, for '" + name() + "'");
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Mesh.SetTriangles: index " + std::to_string(i) + " is outside the " +
                            std::to_string(vertexCount()) + " vertices of '" + name() + "'");
            return false;
        }
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    if (calculateBounds) RecalculateBounds();
    Touch();
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // A static empty list gives the returned reference something to point to when the sub-mesh
    // does not exist.
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh remains. Shrinking discards the last lists, and growing adds empty
    // ones.
    subMeshes_.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
    Touch();
}

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return static_cast<int>(n / 3);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box of a mesh
    // that lies away from it.
    Vector3 lo = vertices_[0];
    Vector3 hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const auto& tris : subMeshes_) {
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vector3& a = vertices_[static_cast<std::size_t>(tris[i])];
            const Vector3& b = vertices_[static_cast<std::size_t>(tris[i + 1])];
            const Vector3& c = vertices_[static_cast<std::size_t>(tris[i + 2])];
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger faces weigh more. A right triangle with legs 2 and 3 adds a vector of length
            // 6, one with legs 1 and 1 a vector of length 1.
            Vector3 face = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) n[static_cast<std::size_t>(tris[i + static_cast<std::size_t>(k)])] += face;
        }
    }
    for (Vector3& v : n) v.Normalize();
    normals_ = std::move(n);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty sub-mesh stays, so that SetTriangles still finds sub-mesh 0.
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Touch();
}

}  // namespace engine
