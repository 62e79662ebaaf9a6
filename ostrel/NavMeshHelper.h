#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Ostrel::Common {

// Snaps points onto the navigation mesh.
class NavMeshHelper : public engine::Behaviour {
    ENGINE_CLASS(NavMeshHelper, engine::Behaviour)
public:
    static constexpr float MOVEABLE_CHECK_HEIGHT = 50.0f;

    // The nearest mesh point within 50 of `point`; else, with `useFindClosest`,
    // the closest mesh edge; else the zero vector (read as "no point").
    static engine::Vector3 Calc_AvailableMovePoint(const engine::Vector3& point, bool useFindClosest);
};

}  // namespace Ostrel::Common
