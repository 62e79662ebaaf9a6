#pragma once

#include "engine/math/Color.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// How GUI::Label draws its text.
class GUIStyle {
public:
    struct StateStyle {
        Color textColor = Color::white();
    };

    // Pixels; 0 uses the default size (13).
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    StateStyle normal;

    static constexpr int kDefaultFontSize = 13;
    int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
};

}  // namespace engine
