#pragma once

#include "engine/core/EnumInfo.h"

namespace engine {

// The built-in shapes, with the commercial engine's numbers.
enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

}  // namespace engine

ENGINE_ENUM(engine::PrimitiveType, {0, "Sphere"}, {1, "Capsule"}, {2, "Cylinder"}, {3, "Cube"}, {4, "Plane"},
            {5, "Quad"});
