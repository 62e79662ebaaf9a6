#include "engine/ui/UIScreen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 720;
    int height = 1280;
    float dpi = 0.0f;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int UIScreen::width() { return State().width; }
int UIScreen::height() { return State().height; }

void UIScreen::SetSize(int width, int height) {
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

float UIScreen::dpi() { return State().dpi; }
void UIScreen::SetDpi(float dpi) { State().dpi = dpi > 0.0f ? dpi : 0.0f; }

}  // namespace engine
