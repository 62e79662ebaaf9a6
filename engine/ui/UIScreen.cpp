#include "engine/ui/UIScreen.h"

#include "engine/render/Screen.h"

namespace engine {

// The UI lays out against the render layer's screen.
int UIScreen::width() { return Screen::width(); }
int UIScreen::height() { return Screen::height(); }
void UIScreen::SetSize(int width, int height) { Screen::SetSize(width, height); }
float UIScreen::dpi() { return Screen::dpi(); }
void UIScreen::SetDpi(float dpi) { Screen::SetDpi(dpi); }

}  // namespace engine
