#include "engine/ui/UIScreen.h"

#include "engine/render/RenderSurface.h"

namespace engine {

// The UI lays out against the surface the game draws to.
int UIScreen::width() { return RenderSurface::width(); }
int UIScreen::height() { return RenderSurface::height(); }
void UIScreen::SetSize(int width, int height) { RenderSurface::SetSize(width, height); }
float UIScreen::dpi() { return RenderSurface::dpi(); }
void UIScreen::SetDpi(float dpi) { RenderSurface::SetDpi(dpi); }

}  // namespace engine
