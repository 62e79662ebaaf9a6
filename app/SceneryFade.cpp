/*
 * Makes scenery see-through while it stands between the eye and a target. On each Step() every
 * mesh renderer not in `skip` is tested against the targets, first by its box and then by its
 * triangles, and its alpha moves a little toward SEE_THROUGH or back to 1. The alphas live in
 * alpha_ between steps, and a renderer with no entry there is fully opaque.
 */
#include "app/SceneryFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace ringaway_app {

namespace {

// The target's own spot is not in the way: the line stops this short of it.
constexpr float SHORT_OF_TARGET = 0.3f;

bool CoversBox(const Bounds& box, const Vector3& eye, const Vector3& target) {
    const Vector3 line = target - eye;
    const float length = std::sqrt(line.sqrMagnitude());
    // With the eye practically on the target there is no direction to divide out.
    if (length < 1e-4f) return false;
    float enter = 0.0f;
    if (!box.IntersectRay(Ray(eye, line * (1.0f / length)), enter)) return false;
    return enter < length - SHORT_OF_TARGET && !box.Contains(target);
}

// Whether the segment from `a` to `b` passes through the triangle (either side).
bool SegmentHitsTriangle(const Vector3& a, const Vector3& b, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    // The Möller-Trumbore test. u and v place the hit within the triangle, and t is its place
    // along the segment: `d` keeps its full length, so 0 is `a` and 1 is `b`.
    const Vector3 d = b - a, e1 = p1 - p0, e2 = p2 - p0;
    const Vector3 h = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, h);
    // The segment runs parallel to the triangle, or the triangle has no area; dividing by `det`
    // would blow up.
    if (std::fabs(det) < 1e-9f) return false;
    const float inv = 1.0f / det;
    const Vector3 s = a - p0;
    const float u = Vector3::Dot(s, h) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const Vector3 q = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    const float t = Vector3::Dot(e2, q) * inv;
    return t >= 0.0f && t <= 1.0f;
}

// The box first, then the mesh's own triangles: a sloping roof or a cone-shaped
// crown covers much less than its box.
bool Covers(const MeshRenderer& renderer, const Bounds& box, const Vector3& eye, const Vector3& target) {
    if (!CoversBox(box, eye, target)) return false;
    const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->sharedMesh().get() : nullptr;
    // Without triangles to look at, the box's answer stands.
    if (mesh == nullptr) return true;
    const Vector3 line = target - eye;
    const float length = std::sqrt(line.sqrMagnitude());
    const Vector3 end = eye + line * ((length - SHORT_OF_TARGET) / length);
    // Moving the two end points into the mesh's space costs two transforms, where moving the mesh
    // into the world would cost one for each vertex.
    const Matrix4x4 toLocal = renderer.transform()->localToWorldMatrix().inverse();
    const Vector3 a = toLocal.MultiplyPoint3x4(eye), b = toLocal.MultiplyPoint3x4(end);
    const std::vector<Vector3>& v = mesh->vertices();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const std::vector<int>& tris = mesh->GetTriangles(s);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const auto at = [&](std::size_t k) { return v[static_cast<std::size_t>(tris[i + k])]; };
            if (SegmentHitsTriangle(a, b, at(0), at(1), at(2))) return true;
        }
    }
    return false;
}

}  // namespace

void SceneryFade::Step(const std::vector<Renderer*>& renderers, const std::unordered_set<const Renderer*>& skip,
                       const Vector3& eye, const std::vector<Vector3>& targets, float dt) {
    // Sized so that the way from 1 to SEE_THROUGH takes FADE_TIME: with 0.3 and 0.35 s, a dt of
    // 0.05 moves alpha by 0.1. A FADE_TIME of 0 makes the change in one step.
    const float step = FADE_TIME > 0.0f ? dt * (1.0f - SEE_THROUGH) / FADE_TIME : 1.0f;
    // Built anew each step, so renderers that have left the list or are skipped lose their entry.
    // Old pointers are only compared as keys, not followed.
    std::unordered_map<const MeshRenderer*, float> next;
    for (const Renderer* r : renderers) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(r);
        if (mesh == nullptr || skip.count(r) != 0) continue;
        const auto found = alpha_.find(mesh);
        const float alpha = found != alpha_.end() ? found->second : 1.0f;
        const Bounds box = mesh->bounds();
        bool covering = false;
        // Low scenery skips the tests but still reaches the fade below, so one already faded
        // returns to opaque.
        if (box.max().y >= LOW) {
            covering = std::any_of(targets.begin(), targets.end(),
                                   [&](const Vector3& t) { return Covers(*mesh, box, eye, t); });
        }
        // The clamps keep alpha from overshooting either end when a frame is long.
        const float to = covering ? std::max(SEE_THROUGH, alpha - step) : std::min(1.0f, alpha + step);
        // Opaque renderers are left out, which matches the default of 1 in the lookup above.
        if (to < 1.0f) next.emplace(mesh, to);
    }
    alpha_ = std::move(next);
}

}  // namespace ringaway_app
