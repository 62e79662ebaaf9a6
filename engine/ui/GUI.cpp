/*
 * Records immediate-mode labels and tints in the current engine's UISystem rather than drawing
 * anything itself. Each label captures the tints in force when it is issued, so SetColor and
 * SetContentColor must come before the labels they should affect. With no current engine, setters
 * and labels do nothing and getters return fallbacks.
 */
#include "engine/ui/GUI.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

UISystem* System() { return Engine::HasCurrent() ? &Engine::Current().GetSystem<UISystem>() : nullptr; }

// The getters return references, so their fallback needs static storage to outlive the call.
const Color& White() {
    static const Color white = Color::white();
    return white;
}

}  // namespace

void GUI::Label(const Rect& position, std::string_view text) { Label(position, text, GUIStyle()); }

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    UISystem* ui = System();
    if (ui == nullptr) return;
    if (!ui->inGUIPass()) {
        Debug::LogError("GUI.Label: GUI functions can only be called from OnGUI");
        return;
    }
    GUILabelCommand cmd;
    cmd.position = position;
    cmd.text.assign(text);
    cmd.style = style;
    // The product is stored now, so later tint changes leave this label alone. White text under a
    // tint of (1, 0, 0, 1) and a content tint of (1, 1, 1, 0.5) is stored as (1, 0, 0, 0.5).
    cmd.color = style.normal.textColor * ui->guiColor() * ui->guiContentColor();
    ui->guiLabels().push_back(std::move(cmd));
}

const Color& GUI::color() {
    UISystem* ui = System();
    return ui != nullptr ? ui->guiColor() : White();
}

void GUI::SetColor(const Color& color) {
    if (UISystem* ui = System()) ui->guiColor() = color;
}

const Color& GUI::contentColor() {
    UISystem* ui = System();
    return ui != nullptr ? ui->guiContentColor() : White();
}

void GUI::SetContentColor(const Color& color) {
    if (UISystem* ui = System()) ui->guiContentColor() = color;
}

const std::vector<GUILabelCommand>& GUI::labels() {
    static const std::vector<GUILabelCommand> none;
    UISystem* ui = System();
    return ui != nullptr ? ui->guiLabels() : none;
}

}  // namespace engine
