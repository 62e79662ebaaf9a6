#pragma once

namespace engine {
class Animator;
}

// Whether the animator's poses are written now: always, unless its pose only
// shows (CullUpdateTransforms) and nothing is drawn. A figure whose pose only
// shows has nobody else reading its parameters either, so flags that only
// steer the look need not be set while this is false.
bool PoseShows(const engine::Animator& animator);
