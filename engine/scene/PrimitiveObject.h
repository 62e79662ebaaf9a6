#pragma once

#include "engine/render/PrimitiveType.h"

namespace engine {

class GameObject;

// A built-in shape as a scene object, ready to be seen and touched.
class PrimitiveObject {
public:
    // A new object (named after the shape) with a MeshFilter holding the
    // shared mesh, a MeshRenderer with the default material and, for the
    // cube, sphere, capsule and cylinder, the matching collider.
    static GameObject* Create(PrimitiveType type);
};

}  // namespace engine
