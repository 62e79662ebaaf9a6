#pragma once

#include <memory>
#include <string>

#include "engine/render/PrimitiveType.h"

namespace engine {

class Mesh;

// The built-in shapes, sized as in the commercial engine: a unit cube, a
// sphere of diameter 1, a capsule and a cylinder 2 high and 1 across (along
// y), a 10 x 10 plane on the xz plane facing up and a unit quad on the xy
// plane facing -z.
class Primitives {
public:
    // Builds a new mesh of the shape (Mesh::Primitive shares one per shape).
    static std::shared_ptr<Mesh> BuildMesh(PrimitiveType type);
};

}  // namespace engine
