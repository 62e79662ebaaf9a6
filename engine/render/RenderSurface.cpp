/*
 * Holds the size and density of the drawing surface in one static object, cleaning values as they
 * are set so that readers need no checks.
 */
#include "engine/render/RenderSurface.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct SurfaceState {
    int width = 720;
    int height = 1280;
    float dpi = 0.0f;
};

SurfaceState& State() {
    static SurfaceState state;
    return state;
}

}  // namespace

int RenderSurface::width() { return State().width; }
int RenderSurface::height() { return State().height; }

void RenderSurface::SetSize(int width, int height) {
    SurfaceState& s = State();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
}

float RenderSurface::dpi() { return State().dpi; }
// The finite test is needed because infinity would pass the comparison with zero.
void RenderSurface::SetDpi(float dpi) { State().dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f; }

void RenderSurface::Reset() { State() = SurfaceState{}; }

}  // namespace engine
