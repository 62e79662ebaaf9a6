/*
 * Extracts inward-facing planes from a combined matrix and tests boxes against them.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    Frustum f;
    Vector4 r0 = m.GetRow(0);
    Vector4 r1 = m.GetRow(1);
    Vector4 r2 = m.GetRow(2);
    Vector4 r3 = m.GetRow(3);
    auto add = [](const Vector4& a, const Vector4& b, float s) {
        return Vector4(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s);
    };
    // OpenGL keeps -w <= x <= w, so row 3 plus row 0 is the left plane and row 3 minus row 0 the
    // right.
    f.planes_[0] = add(r3, r0, 1.0f);
    f.planes_[1] = add(r3, r0, -1.0f);
    f.planes_[2] = add(r3, r1, 1.0f);
    f.planes_[3] = add(r3, r1, -1.0f);
    f.planes_[4] = add(r3, r2, 1.0f);
    f.planes_[5] = add(r3, r2, -1.0f);
    for (Vector4& p : f.planes_) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0.0f) p = Vector4(p.x / len, p.y / len, p.z / len, p.w / len);
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    const Vector3& c = b.center();
    const Vector3& e = b.extents();
    for (const Vector4& p : planes_) {
        float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        // The box's reach along the normal: extents (1, 2, 3) against (0, 1, 0) give 2, so a
        // centre 1.5 outside still passes.
        float radius = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (distance + radius < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
