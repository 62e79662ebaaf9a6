#pragma once

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/math/Vector3.h"

namespace Ostrel::Common::Navigator {

// The in-world marker standing on a target.
class WorldArrow : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(WorldArrow, Velmora::Util::BehaviourBase)
public:
    engine::Vector3 WorldPoint() const;
    void SetWorldPoint(const engine::Vector3& point);
    void Init() {}
    void Release() {}
    void SetActive(bool active);
};

}  // namespace Ostrel::Common::Navigator
