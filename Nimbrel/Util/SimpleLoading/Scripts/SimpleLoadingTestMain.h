#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora::Util {

// A test scene's component; it does nothing each frame.
class SimpleLoadingTestMain : public engine::Behaviour {
    ENGINE_CLASS(SimpleLoadingTestMain, engine::Behaviour)
public:
    void Update() override {}
};

}  // namespace Velmora::Util
