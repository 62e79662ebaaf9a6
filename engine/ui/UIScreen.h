#pragma once

namespace engine {

// The screen size the UI lays out against, in pixels (720 x 1280 until set):
// the render surface's size and density, as the UI reads them.
class UIScreen {
public:
    static int width();
    static int height();
    // Sizes below 1 become 1.
    static void SetSize(int width, int height);
    // Dots per inch; 0 when unknown.
    static float dpi();
    static void SetDpi(float dpi);
};

}  // namespace engine
