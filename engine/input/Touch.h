#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame. Positions are in pixels,
// x to the right and y up from the bottom-left corner.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition;
    // Unscaled time since the previous frame; zero in the frame the touch began.
    float deltaTime = 0.0f;
    // 1 for a single tap, 2 for the second of a quick double tap near the first, ...
    int tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
