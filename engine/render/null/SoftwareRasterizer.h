#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

struct MeshBatch;
struct QuadGeometry;
struct RenderView;

// A small CPU rasteriser for the headless backend, so that tests can look at
// pixels without a GPU: meshes as flat-shaded triangles (lit like the GPU
// shader, one normal per face, textures ignored), blended quads with their
// textures sampled bilinearly. Triangles reaching behind the camera are
// skipped rather than clipped.
class SoftwareRasterizer {
public:
    struct Surface {
        int width = 0;
        int height = 0;
        Color32* color = nullptr;  // width * height, rows from the bottom
        float* depth = nullptr;    // 0 near .. 1 far; may be null
    };

    static void Clear(Surface& surface, const Rect& rect, bool clearColor, const Color& color, bool clearDepth);

    // Back faces culled, depth tested and written; blended when the batch is transparent.
    static void DrawMeshes(Surface& surface, const RenderView& view, const MeshBatch& batch);

    // Every draw of the geometry, blended, in order. Depth tested (not
    // written) when depthTest and the surface has depth.
    static void DrawQuads(Surface& surface, const Rect& viewport, const Matrix4x4& viewProjection,
                          const QuadGeometry& geometry, bool depthTest);
};

}  // namespace engine
