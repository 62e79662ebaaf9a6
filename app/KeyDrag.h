#pragma once

#include "app/Finger.h"

namespace ringaway_app {

// Desktop play: the arrow keys and WASD act as a finger held down and
// dragged toward the pressed direction. Leaves the pointer alone while the
// mouse button is held.
class KeyDrag {
public:
    // Before every Engine::Tick; reads the keys of the frame before.
    void Step();

private:
    Finger finger_;
};

}  // namespace ringaway_app
