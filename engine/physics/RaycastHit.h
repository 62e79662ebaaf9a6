#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// Where a ray met a collider. The collider pointer is valid until that
// collider is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace engine
