#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

// Small geometry helpers of the renderer.
class RenderMath {
public:
    // The axis-aligned box around the transformed box.
    static Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);
};

}  // namespace engine
