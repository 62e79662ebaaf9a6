#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora::Util {

// The kit's empty scene-component base.
class BehaviourBase : public engine::Behaviour {
    ENGINE_CLASS(BehaviourBase, engine::Behaviour)
};

}  // namespace Velmora::Util
