#pragma once

#include "engine/core/Behaviour.h"

namespace Ostrel::Common {

// The empty host component of the resolution checker's polling routine.
class RcMono : public engine::Behaviour {
    ENGINE_CLASS(RcMono, engine::Behaviour)
};

}  // namespace Ostrel::Common
