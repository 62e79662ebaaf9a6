#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/GUIStyle.h"

namespace engine {

// One GUI::Label of the frame, drawn over everything in call order.
struct GUILabelCommand {
    // Pixels, y downward from the top of the screen.
    Rect position;
    std::string text;
    GUIStyle style;
    // The style's text colour times GUI::color() and GUI::contentColor().
    Color color = Color::white();
};

}  // namespace engine
