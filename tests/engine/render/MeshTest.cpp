/*
 * Compares the built-in primitive meshes with a table of sizes and triangle counts, and checks
 * that a mesh refuses triangle lists that do not fit its vertices. The primitives are also tested
 * for winding, unit normals and one UV per vertex. A refused list must leave the earlier triangles
 * in place and log an error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

struct Shape {
    PrimitiveType type;
    int triangles;
    Vector3 min;
    Vector3 max;
};

// Counts follow from the faces: a cube has 6 x 2 = 12 triangles. Capsule and cylinder are 2 units
// high, the plane is flat in y and the quad flat in z.
const Shape kShapes[] = {
    {PrimitiveType::Cube, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Sphere, 720, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Capsule, 768, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveType::Cylinder, 96, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveType::Plane, 200, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    {PrimitiveType::Quad, 2, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
};

TEST(MeshTest, PrimitivesHaveTheirSizeTrianglesAndOutwardFaces) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(EnumName(s.type));
        const Mesh& mesh = *Mesh::Primitive(s.type);
        EXPECT_EQ(mesh.triangleCount(), s.triangles);
        EXPECT_TRUE((mesh.bounds().min() - s.min).magnitude() < 1e-4f) << mesh.bounds().ToString();
        EXPECT_TRUE((mesh.bounds().max() - s.max).magnitude() < 1e-4f) << mesh.bounds().ToString();
        // Fatal on a mismatch, because the loop below uses vertex indices to read the normals.
        ASSERT_EQ(mesh.normals().size(), mesh.vertices().size());
        ASSERT_EQ(mesh.uv().size(), mesh.vertices().size());
        // Front faces run clockwise: Cross(b - a, c - a) points along the normals.
        std::vector<int> tris = mesh.triangles();
        int inward = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const Vector3& a = mesh.vertices()[tris[i]];
            Vector3 face = Vector3::Cross(mesh.vertices()[tris[i + 1]] - a, mesh.vertices()[tris[i + 2]] - a);
            // Only the sign of the dot product matters, so the three normals are summed without
            // being scaled. A triangle with no area gives 0 and counts as inward too.
            Vector3 n = mesh.normals()[tris[i]] + mesh.normals()[tris[i + 1]] + mesh.normals()[tris[i + 2]];
            if (Vector3::Dot(face, n) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (const Vector3& n : mesh.normals()) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    }
    // Asking twice returns the same mesh object, not an equal copy.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube), Mesh::Primitive(PrimitiveType::Cube));
    // The quad faces the default camera, which looks along +z from behind it.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals()[0], Vector3::back());
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals()[0], Vector3::up());
}

TEST(MeshTest, BadTrianglesAreRefusedAndKeepTheMesh) {
    LogCapture log;
    auto mesh = Mesh::Create("m");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    // Three refusals, one logged error each: a count that is no multiple of three, index 3 where
    // the vertices end at 2, and a good list with 1 as the second argument.
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 2}, 1));
    EXPECT_EQ(mesh->triangleCount(), 1);
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    mesh->RecalculateNormals();
    // (0, 1, 0) x (1, 0, 0) = (0, 0, -1), which is back.
    EXPECT_EQ(mesh->normals()[0], Vector3::back());
    // Fewer vertices drop the triangles that no longer fit.
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(mesh->triangleCount(), 0);
}

}  // namespace
