#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimatorStateTransition.h"
#include "engine/animation/PoseTrack.h"

namespace engine {

// A state of a controller layer: how long one pass takes, whether it loops,
// its keyed poses and its outgoing transitions (in the order they are tried).
struct AnimatorState {
    std::string name;
    std::string tag;
    int nameHash = 0;      // StringToHash(name)
    int fullPathHash = 0;  // StringToHash(layer name + "." + name)
    int tagHash = 0;       // StringToHash(tag)
    float length = 1.0f;   // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
    std::vector<PoseTrack> poses;
    // Every channel of the poses has one value at all times (set when loaded).
    bool posesHold = false;
    std::vector<AnimatorStateTransition> transitions;
};

}  // namespace engine
