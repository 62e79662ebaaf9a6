#pragma once

#include <vector>

#include "engine/animation/AnimatorCondition.h"

namespace engine {

// A transition from a state (or from any state) to a destination state.
struct AnimatorStateTransition {
    int destinationState = -1;  // index in the layer's states
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition may fire only once the source state's
    // normalised time reaches exitTime (see the controller README for loops).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Crossfade length in seconds; 0 switches within the step.
    float duration = 0.0f;
    // Normalised time at which the destination starts.
    float offset = 0.0f;
    // Any State transitions only: may it restart the state that is already current.
    bool canTransitionToSelf = true;
};

}  // namespace engine
