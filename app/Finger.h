#pragma once

#include "engine/math/Vector2.h"

namespace ringaway_app {

// A simulated finger on the input queue: held down in the steering spot and
// dragged away from it (the game's one-finger control), or a quick tap.
class Finger {
public:
    static constexpr float DRAG_PIXELS = 120.0f;

    bool held() const { return held_; }
    // Puts the finger down in the steering spot (below the screen's middle), or,
    // while it is down, holds it DRAG_PIXELS from there toward `direction`
    // (screen space, y up, unit length).
    void Drag(const engine::Vector2& direction);
    void Release();
    // Down at `at` now, up at the next LiftTap.
    void Tap(const engine::Vector2& at);
    // Before each frame: lifts a tap made the frame before; true if it did.
    bool LiftTap();

private:
    bool held_ = false;
    bool tapped_ = false;
    engine::Vector2 origin_;
};

}  // namespace ringaway_app
