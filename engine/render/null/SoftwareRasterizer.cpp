/*
 * Draws triangles on the CPU into colour and depth arrays owned by the caller. Meshes and quads
 * take the same path: ToWindow projects the vertices into an array parallel to the vertex list,
 * triangles with a vertex that failed are dropped, and Raster walks the rest pixel by pixel,
 * handing barycentric weights to a lambda that tests depth and writes colour. Nothing is kept
 * between calls except what lies in the surface, so the order of calls decides the picture:
 * transparent meshes and quads test depth without writing it and have to come after the opaque
 * meshes behind them.
 */
#include "engine/render/null/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

struct WindowVertex {
    float x, y, z;  // window pixels and depth 0..1
};

struct Scissor {
    int x0, y0, x1, y1;  // pixel range [x0, x1) x [y0, y1)
};

// Edges are rounded to the nearest pixel and clamped to the surface, so loops bounded by the
// result stay inside its arrays. A rectangle from x 10.4 to 20.6 gives the range [10, 21).
Scissor ToScissor(const Rect& r, const SoftwareRasterizer::Surface& s) {
    Scissor c;
    c.x0 = std::clamp(static_cast<int>(std::lround(r.xMin())), 0, s.width);
    c.y0 = std::clamp(static_cast<int>(std::lround(r.yMin())), 0, s.height);
    c.x1 = std::clamp(static_cast<int>(std::lround(r.xMax())), 0, s.width);
    c.y1 = std::clamp(static_cast<int>(std::lround(r.yMax())), 0, s.height);
    return c;
}

// Ranges that do not meet come out with a start at or past the end, which the loops in Raster take
// as empty.
Scissor Intersect(const Scissor& a, const Scissor& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Clip space to window; false when the point is at or behind the eye.
bool ToWindow(const Vector4& clip, const Rect& viewport, WindowVertex& out) {
    // The divisions below need a positive w; the small threshold also keeps values near zero from
    // producing huge coordinates. On false, out is left unwritten.
    if (clip.w <= 1e-6f) return false;
    float nx = clip.x / clip.w;
    float ny = clip.y / clip.w;
    float nz = clip.z / clip.w;
    // Maps -1..1 onto the viewport: with x 100 and width 200, nx 0.5 lands at 100 + 1.5 * 0.5 *
    // 200 = 250. Points outside are not clamped, since Raster clips by pixel.
    out.x = viewport.x + (nx + 1.0f) * 0.5f * viewport.width;
    out.y = viewport.y + (ny + 1.0f) * 0.5f * viewport.height;
    out.z = (nz + 1.0f) * 0.5f;
    return true;
}

// Source over destination, in bytes. Red 1 at alpha 0.5 over 0 gives 127.5, stored as 128. Alpha
// adds up the same way, so a target at 255 stays at 255.
Color32 Blend(const Color32& dst, const Color& src) {
    float a = std::clamp(src.a, 0.0f, 1.0f);
    auto mix = [a](std::uint8_t d, float s) {
        float v = std::clamp(s, 0.0f, 1.0f) * 255.0f * a + static_cast<float>(d) * (1.0f - a);
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    auto alpha = static_cast<std::uint8_t>(
        std::clamp(std::lround(a * 255.0f + static_cast<float>(dst.a) * (1.0f - a)), 0L, 255L));
    return {mix(dst.r, src.r), mix(dst.g, src.g), mix(dst.b, src.b), alpha};
}

// Calls shade(x, y, w0, w1, w2) for every pixel centre inside the triangle.
template <class Shade>
void Raster(const WindowVertex& a, const WindowVertex& b, const WindowVertex& c, const Scissor& clip, Shade&& shade) {
    // Twice the signed area. Dividing the weights by it makes them positive inside for either
    // winding, so both sides of a triangle are filled here and culling is left to the caller.
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // A triangle seen edge-on covers no pixel centre and would divide by nearly zero.
    if (std::fabs(area) < 1e-12f) return;
    // The bounding box cut to the clip range; floor and ceil widen it so that no touched pixel is
    // missed.
    int x0 = std::max(clip.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y < y1; ++y) {
        float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            // Each weight is the share of the area opposite its vertex. For a (0,0), b (4,0), c
            // (0,4) the area is 16, and the centre of pixel (0,0) gives w0 = (12.25 - 0.25) / 16 =
            // 0.75 and 0.125 for each of the others.
            float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
            float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            shade(x, y, w0, w1, w2);
        }
    }
}

}  // namespace

void SoftwareRasterizer::Clear(Surface& s, const Rect& rect, bool clearColor, const Color& color, bool clearDepth) {
    Scissor c = ToScissor(rect, s);
    Color32 fill(color);
    for (int y = c.y0; y < c.y1; ++y) {
        for (int x = c.x0; x < c.x1; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x);
            if (clearColor) s.color[i] = fill;
            // 1 is the far end, so after a clear anything nearer passes the strict depth test.
            if (clearDepth && s.depth) s.depth[i] = 1.0f;
        }
    }
}

void SoftwareRasterizer::DrawMeshes(Surface& s, const RenderView& view, const MeshBatch& batch) {
    const Mesh& mesh = *batch.mesh;
    const auto& positions = mesh.vertices();
    const auto& tris = mesh.GetTriangles(batch.subMesh);
    const Matrix4x4 viewProjection = view.projection * view.view;
    const Scissor clip = ToScissor(view.pixelRect, s);
    // The light direction is turned round so that the dot product with a normal is positive for
    // faces towards the light.
    const Vector3 toLight = (-view.lightDirection).normalized();
    // Shared by all instances; each one overwrites every entry before its triangles are read.
    std::vector<WindowVertex> window(positions.size());
    std::vector<char> visible(positions.size());
    std::vector<Vector3> world(positions.size());
    for (const MeshInstance& inst : batch.instances) {
        const Matrix4x4 mvp = viewProjection * inst.model;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vector3& p = positions[i];
            world[i] = inst.model.MultiplyPoint3x4(p);
            visible[i] = ToWindow(mvp * Vector4(p.x, p.y, p.z, 1.0f), view.pixelRect, window[i]) ? 1 : 0;
        }
        // The bound leaves out an incomplete triple at the end of the index list.
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            auto ia = static_cast<std::size_t>(tris[t]);
            auto ib = static_cast<std::size_t>(tris[t + 1]);
            auto ic = static_cast<std::size_t>(tris[t + 2]);
            // Must come before the window positions are used: for a vertex that failed they still
            // hold an older value.
            if (!visible[ia] || !visible[ib] || !visible[ic]) continue;
            const WindowVertex& a = window[ia];
            const WindowVertex& b = window[ib];
            const WindowVertex& c = window[ic];
            // Front faces run clockwise on the screen (y up): negative area.
            float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // For example (0,0), (0,4), (4,0) has area -16 and is drawn. Zero area is dropped
            // together with the back faces.
            if (area >= 0.0f) continue;
            Color colour = inst.color;
            if (!batch.unlit) {
                // Taken from the transformed corners, so an uneven scale in the model matrix needs
                // no separate normal matrix. A face turned from the light keeps only the ambient
                // part.
                Vector3 n = Vector3::Cross(world[ib] - world[ia], world[ic] - world[ia]).normalized();
                float diffuse = std::max(0.0f, Vector3::Dot(n, toLight));
                Color light = view.ambient + view.lightColor * diffuse;
                colour = Color(colour.r * light.r, colour.g * light.g, colour.b * light.b, colour.a);
            }
            // Added after the lighting so that emission shows in the dark; unlit batches get it
            // too.
            colour = Color(colour.r + inst.emission.r, colour.g + inst.emission.g, colour.b + inst.emission.b,
                           colour.a);
            Raster(a, b, c, clip, [&](int x, int y, float w0, float w1, float w2) {
                std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x);
                float z = a.z * w0 + b.z * w1 + c.z * w2;
                // Does per pixel what clipping against the near and far planes would do, since
                // triangles are never cut.
                if (z < 0.0f || z > 1.0f) return;
                if (s.depth) {
                    // Equal depth fails, so of two surfaces in the same place the one drawn first
                    // stays.
                    if (z >= s.depth[i]) return;
                    if (!batch.transparent) s.depth[i] = z;
                }
                // An opaque batch stores alpha 1 whatever the instance colour says.
                s.color[i] = batch.transparent ? Blend(s.color[i], colour) : Color32(Color(colour.r, colour.g, colour.b, 1.0f));
            });
        }
    }
}

void SoftwareRasterizer::DrawQuads(Surface& s, const Rect& viewport, const Matrix4x4& viewProjection,
                                   const QuadGeometry& g, bool depthTest) {
    const Scissor full = ToScissor(viewport, s);
    std::vector<WindowVertex> window(g.vertices.size());
    std::vector<char> visible(g.vertices.size());
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
        const Vector3& p = g.vertices[i].position;
        visible[i] = ToWindow(viewProjection * Vector4(p.x, p.y, p.z, 1.0f), viewport, window[i]) ? 1 : 0;
    }
    for (const QuadDraw& d : g.draws) {
        // The draw's clip rectangle is in surface pixels, not relative to the viewport, and can
        // only narrow it.
        Scissor clip = d.clip ? Intersect(full, ToScissor(d.clipRect, s)) : full;
        const Texture2D* texture = d.texture.get();
        // Capped at the index list, so a draw with too large a count loses triangles instead of
        // reading past the end.
        const std::size_t end = std::min<std::size_t>(g.indices.size(), std::size_t{d.firstIndex} + d.indexCount);
        for (std::size_t k = d.firstIndex; k + 3 <= end; k += 3) {
            std::uint32_t ia = g.indices[k], ib = g.indices[k + 1], ic = g.indices[k + 2];
            if (!visible[ia] || !visible[ib] || !visible[ic]) continue;
            const QuadVertex& va = g.vertices[ia];
            const QuadVertex& vb = g.vertices[ib];
            const QuadVertex& vc = g.vertices[ic];
            Color ca = va.color, cb = vb.color, cc = vc.color;
            // No winding test here, so quads show from both sides.
            Raster(window[ia], window[ib], window[ic], clip, [&](int x, int y, float w0, float w1, float w2) {
                std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x);
                if (depthTest && s.depth) {
                    float z = window[ia].z * w0 + window[ib].z * w1 + window[ic].z * w2;
                    if (z >= s.depth[i]) return;
                }
                Color c = ca * w0 + cb * w1 + cc * w2;
                if (texture) {
                    float u = va.uv.x * w0 + vb.uv.x * w1 + vc.uv.x * w2;
                    float v = va.uv.y * w0 + vb.uv.y * w1 + vc.uv.y * w2;
                    // The texture multiplies the vertex colour, alpha included, so either of them
                    // can fade the pixel.
                    c = c * texture->GetPixelBilinear(u, v);
                }
                s.color[i] = Blend(s.color[i], c);
            });
        }
    }
}

}  // namespace engine
