#pragma once

#include "engine/math/Vector2.h"

namespace ringaway_app {

// Desktop play: the arrow keys and WASD act as a finger held down in the
// middle of the screen and dragged toward the pressed direction. Leaves the
// pointer alone while the mouse button is held.
class KeyDrag {
public:
    // Before every Engine::Tick; reads the keys of the frame before.
    void Step();

private:
    bool dragging_ = false;
    engine::Vector2 origin_;
};

}  // namespace ringaway_app
