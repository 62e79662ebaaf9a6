/*
 * Computes a box around a transformed box without visiting its eight corners.
 */
#include "engine/render/RenderMath.h"

#include <cmath>

namespace engine {

Bounds RenderMath::TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center());
    const Vector3& e = local.extents();
    // Absolute values make every axis add its full reach: a quarter turn about z takes extents (2,
    // 1, 3) to (1, 2, 3).
    Vector3 extents(std::fabs(m.m00) * e.x + std::fabs(m.m01) * e.y + std::fabs(m.m02) * e.z,
                    std::fabs(m.m10) * e.x + std::fabs(m.m11) * e.y + std::fabs(m.m12) * e.z,
                    std::fabs(m.m20) * e.x + std::fabs(m.m21) * e.y + std::fabs(m.m22) * e.z);
    Bounds out;
    out.SetCenter(c);
    out.SetExtents(extents);
    return out;
}

}  // namespace engine
