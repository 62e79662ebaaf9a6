#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// Result of a navigation-mesh query. When nothing was found, hit is false and
// position and distance are infinite.
struct NavMeshHit {
    Vector3 position = Vector3::positiveInfinity();
    Vector3 normal = Vector3::zero();
    float distance = Mathf::Infinity;
    // Bit of the area of the polygon at position (1 << area), 0 when nothing was hit.
    int mask = 0;
    bool hit = false;
};

}  // namespace engine
