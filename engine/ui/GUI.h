#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/GUILabelCommand.h"
#include "engine/ui/GUIStyle.h"

namespace engine {

// Immediate-mode drawing for debug overlays. Call it from IOnGUI::OnGUI; the
// labels of the frame are kept until the next pass for the renderer (and
// tests) to read.
class GUI {
public:
    // rect in pixels, y downward from the top of the screen.
    static void Label(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);

    // Tints for what follows in this pass (reset to white at each pass).
    static const Color& color();
    static void SetColor(const Color& color);
    static const Color& contentColor();
    static void SetContentColor(const Color& color);

    // The labels of the last pass, in call order.
    static const std::vector<GUILabelCommand>& labels();
};

}  // namespace engine
