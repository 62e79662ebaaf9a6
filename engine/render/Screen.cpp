/*
 * Holds one process-wide record of the screen's properties, which the static methods read and
 * write. Safe area and orientation have a flag that tells an explicit value from an unset one;
 * while unset, they are worked out from the current size on each read.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// These defaults are both the state at start and what Reset() restores.
struct ScreenState {
    int width = 720;
    int height = 1280;
    int refreshRate = 0;
    bool hasSafeArea = false;
    Rect safeArea;
    float dpi = 0.0f;
    bool hasOrientation = false;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// Built on the first call, so it can be used even while other static objects are being
// initialised.
ScreenState& State() {
    static ScreenState state;
    return state;
}

// The edges are sorted first, so a rectangle with negative width or height still gives a proper
// range. On a 720 wide screen, x from -20 to 800 becomes 0 to 720, and an area wholly outside
// collapses to zero size.
Rect ClipToScreen(const Rect& area) {
    const ScreenState& s = State();
    float xMin = std::clamp(std::min(area.xMin(), area.xMax()), 0.0f, static_cast<float>(s.width));
    float yMin = std::clamp(std::min(area.yMin(), area.yMax()), 0.0f, static_cast<float>(s.height));
    float xMax = std::clamp(std::max(area.xMin(), area.xMax()), 0.0f, static_cast<float>(s.width));
    float yMax = std::clamp(std::max(area.yMin(), area.yMax()), 0.0f, static_cast<float>(s.height));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
}

Resolution Screen::currentResolution() { return {State().width, State().height, State().refreshRate}; }

void Screen::SetCurrentResolution(const Resolution& resolution) {
    SetSize(resolution.width, resolution.height);
    State().refreshRate = std::max(0, resolution.refreshRate);
}

Rect Screen::safeArea() {
    const ScreenState& s = State();
    if (!s.hasSafeArea) return Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
    // Stored unclipped and clipped on reading, so the area adapts when SetSize() is called
    // afterwards.
    return ClipToScreen(s.safeArea);
}

void Screen::SetSafeArea(const Rect& area) {
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height)) {
        // A NaN or infinite value leaves the previous safe area in force.
        return;
    }
    State().safeArea = area;
    State().hasSafeArea = true;
}

void Screen::ResetSafeArea() { State().hasSafeArea = false; }

float Screen::dpi() { return State().dpi; }
// NaN, infinity, zero and negative values are all stored as 0.
void Screen::SetDpi(float dpi) { State().dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f; }

ScreenOrientation Screen::orientation() {
    const ScreenState& s = State();
    if (s.hasOrientation) return s.orientation;
    // A square screen counts as portrait.
    return s.height >= s.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
    State().hasOrientation = true;
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
