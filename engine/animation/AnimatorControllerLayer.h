#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorStateTransition.h"

namespace engine {

// One state machine of a controller. Layers are evaluated in order; the poses
// of a later layer override those of earlier ones where both write.
struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    int defaultState = 0;
    // Tried before the current state's own transitions, in declared order.
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

}  // namespace engine
