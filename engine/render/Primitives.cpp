/*
 * Builds the vertex, normal, uv and triangle arrays of six basic shapes and turns them into
 * meshes. A shape function fills a local Builder, adding vertices first and then joining them by
 * index, and Finish moves the arrays into a new Mesh. Round shapes stack rings made by Ring and
 * connect them with Strips. Triangle corrects the winding from the vertex normals, so shape code
 * can list corners in either direction, but the normals have to be right.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

constexpr int kSegments = 24;    // around the y axis
constexpr int kSphereRings = 16;  // pole to pole
constexpr int kCapRings = 8;     // pole to equator of a capsule's half sphere

// The three vertex arrays grow together, so one index addresses the position, normal and uv of the
// same vertex.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;

    int Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }

    // Adds the triangle with its corners ordered so that it faces along the
    // vertex normals (clockwise seen from the front). Degenerate ones are skipped.
    void Triangle(int a, int b, int c) {
        const Vector3& pa = positions[static_cast<std::size_t>(a)];
        // Swapping b and c flips the sign of this cross product, so its direction tells which way
        // the triangle winds.
        Vector3 face = Vector3::Cross(positions[static_cast<std::size_t>(b)] - pa,
                                      positions[static_cast<std::size_t>(c)] - pa);
        // Rings at a pole have a radius of about zero, so one triangle of each quad there has two
        // corners in one spot. Dropping it leaves a fan: the sphere keeps 16 * 24 * 2 - 2 * 24 =
        // 720 triangles.
        if (face.sqrMagnitude() < 1e-12f) return;
        Vector3 reference = normals[static_cast<std::size_t>(a)] + normals[static_cast<std::size_t>(b)] +
                            normals[static_cast<std::size_t>(c)];
        // The summed normals give the outward side. If the face points against them, (0, 1, 2) is
        // stored as (0, 2, 1).
        if (Vector3::Dot(face, reference) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }

    // Splits along the diagonal a-c, so the corners must go around the quad in order, in either
    // direction.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Rows of kSegments + 1 vertices (the seam repeats), joined into strips.
    void Strips(const std::vector<int>& rowStarts) {
        // Row starts are vertex indices as returned by Ring. With starts 0 and 25, s = 3 joins
        // vertices 3, 28, 29 and 4. Fewer than two rows add nothing.
        for (std::size_t r = 0; r + 1 < rowStarts.size(); ++r) {
            for (int s = 0; s < kSegments; ++s) {
                int a = rowStarts[r] + s;
                int b = rowStarts[r + 1] + s;
                Quad(a, b, b + 1, a + 1);
            }
        }
    }

    // Moves the arrays out, so a Builder is good for one mesh.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = Mesh::Create(std::move(name));
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uvs));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

Vector3 Around(float phi) { return {std::cos(phi), 0.0f, std::sin(phi)}; }

// One ring of a round shape: centre height y, radius r, normals from `normalY`
// and the ring's horizontal direction.
int Ring(Builder& b, float y, float radius, float normalY, float normalXZ, float v) {
    int start = static_cast<int>(b.positions.size());
    // The loop includes s = kSegments, giving 25 vertices for 24 segments. The last one lies where
    // the first does but has u = 1 instead of 0; sharing a vertex would squeeze the whole texture
    // backwards into the last segment.
    for (int s = 0; s <= kSegments; ++s) {
        float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(kSegments);
        Vector3 dir = Around(phi);
        Vector3 normal = Vector3(dir.x * normalXZ, normalY, dir.z * normalXZ).normalized();
        b.Add(Vector3(dir.x * radius, y, dir.z * radius), normal,
              {static_cast<float>(s) / static_cast<float>(kSegments), v});
    }
    return start;
}

std::shared_ptr<Mesh> Sphere() {
    Builder b;
    std::vector<int> rows;
    for (int r = 0; r <= kSphereRings; ++r) {
        // theta runs from 0 at the top pole to PI at the bottom. At r = 8 it is PI / 2, so the
        // ring has height 0, radius 0.5 and v = 0.5.
        float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(kSphereRings);
        float y = std::cos(theta);
        float xz = std::sin(theta);
        rows.push_back(Ring(b, 0.5f * y, 0.5f * xz, y, xz, 1.0f - static_cast<float>(r) / kSphereRings));
    }
    b.Strips(rows);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule() {
    Builder b;
    std::vector<int> rows;
    const int rings = 2 * kCapRings + 2;
    for (int r = 0; r < rings; ++r) {
        // Pole to equator of the top half, then equator to pole of the bottom half.
        bool top = r <= kCapRings;
        // Ring 8 and ring 9 both get k = 8, the equator, but at heights 0.5 and -0.5. The strip
        // between them is the straight side of the capsule, and k ends at 16, the bottom pole.
        int k = top ? r : r - 1;
        float theta = 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(kCapRings);
        float y = std::cos(theta);
        float xz = std::sin(theta);
        float centre = top ? 0.5f : -0.5f;
        float height = centre + 0.5f * y;
        // v follows the height, not the angle, so the texture is spread evenly from -1 to 1 along
        // y: height 0.5 gives v = 0.75.
        rows.push_back(Ring(b, height, 0.5f * xz, y, xz, (height + 1.0f) * 0.5f));
    }
    b.Strips(rows);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    int bottom = Ring(b, -1.0f, 0.5f, 0.0f, 1.0f, 0.0f);
    int top = Ring(b, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f);
    b.Strips({bottom, top});
    // The caps get vertices of their own, since their normals point along y while those of the
    // side are horizontal. Sharing the rim would smooth the shading over the edge.
    for (float y : {-1.0f, 1.0f}) {
        Vector3 n(0.0f, y, 0.0f);
        int centre = b.Add(Vector3(0.0f, y, 0.0f), n, {0.5f, 0.5f});
        int rim = static_cast<int>(b.positions.size());
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(kSegments);
            Vector3 dir = Around(phi);
            b.Add(Vector3(dir.x * 0.5f, y, dir.z * 0.5f), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        }
        // The same corner order serves both caps; Triangle turns one of them over to match its
        // normal.
        for (int s = 0; s < kSegments; ++s) b.Triangle(centre, rim + s, rim + s + 1);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Cube() {
    Builder b;
    const Vector3 axes[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                             Vector3::down(), Vector3::forward(), Vector3::back()};
    for (const Vector3& n : axes) {
        // Two directions across the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        Vector3 v = Vector3::Cross(n, u);
        // Each face adds four vertices instead of sharing corners, which keeps its normal flat: 24
        // vertices in all.
        int first = static_cast<int>(b.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            Vector3 p = (n + u * c[0] + v * c[1]) * 0.5f;
            b.Add(p, n, {(c[0] + 1.0f) * 0.5f, (c[1] + 1.0f) * 0.5f});
        }
        b.Quad(first, first + 1, first + 2, first + 3);
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    constexpr int cells = 10;
    for (int zi = 0; zi <= cells; ++zi) {
        for (int xi = 0; xi <= cells; ++xi) {
            float x = static_cast<float>(xi) - 5.0f;
            float z = static_cast<float>(zi) - 5.0f;
            b.Add(Vector3(x, 0.0f, z), Vector3::up(),
                  {static_cast<float>(xi) / cells, static_cast<float>(zi) / cells});
        }
    }
    for (int zi = 0; zi < cells; ++zi) {
        for (int xi = 0; xi < cells; ++xi) {
            // A row holds cells + 1 = 11 vertices. Cell xi = 3, zi = 2 starts at 25 and joins 25,
            // 36, 37 and 26.
            int a = zi * (cells + 1) + xi;
            b.Quad(a, a + cells + 1, a + cells + 2, a + 1);
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    Vector3 n = Vector3::back();
    int a = b.Add({-0.5f, -0.5f, 0.0f}, n, {0.0f, 0.0f});
    b.Add({0.5f, -0.5f, 0.0f}, n, {1.0f, 0.0f});
    b.Add({0.5f, 0.5f, 0.0f}, n, {1.0f, 1.0f});
    b.Add({-0.5f, 0.5f, 0.0f}, n, {0.0f, 1.0f});
    b.Quad(a, a + 1, a + 2, a + 3);
    return b.Finish("Quad");
}

}  // namespace

std::shared_ptr<Mesh> Primitives::BuildMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
        // A value outside the enum also gives a cube, so the result is never missing a shape.
        case PrimitiveType::Cube:
        default: return Cube();
    }
}

}  // namespace engine
