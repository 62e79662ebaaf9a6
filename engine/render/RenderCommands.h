#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"

namespace engine {

class Mesh;
class RenderTexture;
class Texture2D;

// What the front end hands a backend: per camera a view with its mesh
// batches (one instanced draw each) and its blended quads, and per frame the
// screen-space UI. Plain data; the backends never look at the scene.

// One drawn copy of a mesh.
struct MeshInstance {
    Matrix4x4 model;
    Color color;                       // material colour
    Color emission;                    // added after lighting
    Vector4 uvScaleOffset{1, 1, 0, 0};  // uv * xy + zw
};

// Copies of one sub-mesh drawn with one texture in one way.
struct MeshBatch {
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    std::shared_ptr<Texture2D> texture;  // nullptr: white
    bool unlit = false;
    bool transparent = false;
    std::vector<MeshInstance> instances;
};

// A vertex of blended geometry (sprites, particles, UI, text).
struct QuadVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// A run of triangles of a QuadGeometry drawn with one texture and clip.
struct QuadDraw {
    std::shared_ptr<Texture2D> texture;  // nullptr: white
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;
    Rect clipRect;  // pixels of the target, from the bottom-left
};

struct QuadGeometry {
    std::vector<QuadVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<QuadDraw> draws;

    bool empty() const { return draws.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
        draws.clear();
    }
    // Starts a new draw unless the last one has the same texture and clip.
    QuadDraw& DrawFor(const std::shared_ptr<Texture2D>& texture, bool clip, const Rect& clipRect);
    // Adds a quad (corners in order around it) to the current draw.
    void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], const Color32& color);
    // Adds triangles (indices into `vertices`, three per triangle) to the current draw.
    void AddTriangles(const std::vector<QuadVertex>& vertices, const std::vector<int>& indices);
    // For flat geometry drawn in order without depth (the screen overlay):
    // moves each draw into an earlier one of the same texture and clip when
    // nothing drawn in between overlaps it on screen (x, y), so the picture
    // stays the same with fewer draws. Within a draw the order is kept.
    void MergeFlatDraws();
};

struct RenderView {
    const Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> target;  // nullptr: the screen
    int targetWidth = 0;
    int targetHeight = 0;
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor;
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 cameraPosition;
    // Lighting of lit materials.
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor = Color::white();
    Color ambient{0.3f, 0.3f, 0.3f, 1.0f};

    std::vector<MeshBatch> opaque;       // any order
    std::vector<MeshBatch> transparent;  // back to front
    QuadGeometry quads;                  // after the transparent meshes, in order; depth-tested
};

// Screen-space UI: positions are pixels from the bottom-left, drawn in order
// over everything without depth.
struct OverlayView {
    int width = 0;
    int height = 0;
    QuadGeometry quads;
};

}  // namespace engine
