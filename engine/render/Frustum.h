#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {

// The six planes of a camera's view volume (left, right, bottom, top, near,
// far), each as (normal, distance) with the normal pointing inwards.
class Frustum {
public:
    // From a projection * view matrix with OpenGL clip space.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);

    // False only when the box is entirely outside one plane.
    bool Intersects(const Bounds& bounds) const;
    const Vector4& plane(int index) const { return planes_[index]; }

private:
    Vector4 planes_[6];
};

}  // namespace engine
