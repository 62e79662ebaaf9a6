/*
 * Keeps the refresh rate, safe area and orientation in one process-wide state and passes size and
 * density on to RenderSurface, so those two are stored in one place only. Safe area and
 * orientation each carry a flag that tells a set value from a default worked out from the current
 * size at each read.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSurface.h"

namespace engine {

namespace {

// What the screen adds to the render surface (which holds size and density).
struct ScreenState {
    int refreshRate = 0;
    bool hasSafeArea = false;
    Rect safeArea;
    bool hasOrientation = false;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

// Puts the edges in order first, so a rectangle with a negative width or height still works, then
// clamps them. On a 720 wide screen, x -10 with width 100 becomes 0 to 90.
Rect ClipToScreen(const Rect& area) {
    const float w = static_cast<float>(RenderSurface::width());
    const float h = static_cast<float>(RenderSurface::height());
    float xMin = std::clamp(std::min(area.xMin(), area.xMax()), 0.0f, w);
    float yMin = std::clamp(std::min(area.yMin(), area.yMax()), 0.0f, h);
    float xMax = std::clamp(std::max(area.xMin(), area.xMax()), 0.0f, w);
    float yMax = std::clamp(std::max(area.yMin(), area.yMax()), 0.0f, h);
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace

int Screen::width() { return RenderSurface::width(); }
int Screen::height() { return RenderSurface::height(); }

void Screen::SetSize(int width, int height) { RenderSurface::SetSize(width, height); }

Resolution Screen::currentResolution() { return {width(), height(), State().refreshRate}; }

void Screen::SetCurrentResolution(const Resolution& resolution) {
    SetSize(resolution.width, resolution.height);
    // A negative rate is stored as 0, which stands for unknown.
    State().refreshRate = std::max(0, resolution.refreshRate);
}

Rect Screen::safeArea() {
    const ScreenState& s = State();
    if (!s.hasSafeArea) return Rect(0.0f, 0.0f, static_cast<float>(width()), static_cast<float>(height()));
    // Clipped when read and not when set, so the stored area survives a shrink and returns in full
    // when the screen grows again.
    return ClipToScreen(s.safeArea);
}

void Screen::SetSafeArea(const Rect& area) {
    // One NaN or infinite part drops the whole call, and the area set before stays in force.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height)) {
        return;
    }
    State().safeArea = area;
    State().hasSafeArea = true;
}

void Screen::ResetSafeArea() { State().hasSafeArea = false; }

float Screen::dpi() { return RenderSurface::dpi(); }
void Screen::SetDpi(float dpi) { RenderSurface::SetDpi(dpi); }

ScreenOrientation Screen::orientation() {
    const ScreenState& s = State();
    if (s.hasOrientation) return s.orientation;
    // A square screen counts as portrait.
    return height() >= width() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
    State().hasOrientation = true;
}

void Screen::Reset() {
    State() = ScreenState{};
    RenderSurface::Reset();
}

}  // namespace engine
