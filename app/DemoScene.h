#pragma once

namespace ringaway_app {

// The engine demo played until the game's scenes exist: a ground plane, a
// red cube, spheres, a camera and a sun, a label and a button that counts
// its clicks, an object that a mouse drag (or a finger, or the arrow keys /
// WASD) moves over the ground, and a spinner that reports once per
// simulated second on stdout.
class DemoScene {
public:
    // Builds the scene in the current engine; withUI adds the canvas.
    static void Build(float spinnerDegreesPerSecond, bool withUI);
};

}  // namespace ringaway_app
