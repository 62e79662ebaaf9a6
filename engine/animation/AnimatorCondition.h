#pragma once

#include <string>

namespace engine {

// Values as in the commercial engine's enumeration. If: a bool is true or a
// trigger is set; IfNot: a bool is false; the rest compare an int or float
// parameter with the threshold.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// One condition of a transition; all conditions of a transition must hold.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    int parameterIndex = -1;  // into AnimatorController::parameters()
    float threshold = 0.0f;
};

}  // namespace engine
