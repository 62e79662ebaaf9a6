#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

// A display mode: size in pixels and refresh rate in hertz (0 when unknown).
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// The screen the game runs on: the size and density of the surface it draws
// to (kept by RenderSurface, which rendering reads), the display mode, the
// safe area and the orientation. The window sets it when it opens and on every
// resize; headless runs and tests set it directly. Until set it is a
// 720 x 1280 portrait phone.
class Screen {
public:
    static int width();
    static int height();
    // Sizes below 1 become 1. A safe area set explicitly is clipped to the new size.
    static void SetSize(int width, int height);

    static Resolution currentResolution();
    static void SetCurrentResolution(const Resolution& resolution);

    // The part of the screen free of notches and rounded corners, in pixels
    // from the bottom-left. Clipped to the screen; the whole screen when unset.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    static void ResetSafeArea();

    // Dots per inch; 0 when unknown.
    static float dpi();
    static void SetDpi(float dpi);

    // Portrait when taller than wide, else LandscapeLeft, unless set.
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);

    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace engine

ENGINE_ENUM(engine::ScreenOrientation, {1, "Portrait"}, {2, "PortraitUpsideDown"}, {3, "LandscapeLeft"},
            {4, "LandscapeRight"}, {5, "AutoRotation"});
