#pragma once

namespace engine {

// The surface cameras without a target texture draw to (the window's
// drawable, or the headless screen): its size in pixels and its density.
// The window sets it when it opens and on every resize; headless runs and
// tests set it through Screen or UIScreen. Until set it is a 720 x 1280
// portrait phone of unknown density.
class RenderSurface {
public:
    static int width();
    static int height();
    // Sizes below 1 become 1.
    static void SetSize(int width, int height);

    // Dots per inch; 0 when unknown (also for values that are not positive and finite).
    static float dpi();
    static void SetDpi(float dpi);

    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace engine
