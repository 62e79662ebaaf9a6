/*
 * Drives one tab of the cheat panel: it writes the caption, forwards a press to the callback it
 * was given and tints two images to show the selection. A widget reference that is unset is
 * skipped, and the others still work.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatGroupButton.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::Cheat::CheatGroupButton)

namespace Velmora::Util::Cheat {

void CheatGroupButton::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_textName", _textName);
    engine::Field(v, "_imgBg", _imgBg);
    engine::Field(v, "_imgInner", _imgInner);
    engine::Field(v, "_groupBtn", _groupBtn);
}

void CheatGroupButton::Init(const std::string& groupName, std::function<void()> onClickGroupTab) {
    if (_textName) _textName->SetText(groupName);
    if (_groupBtn) {
        _groupBtn->onClick().Add([onClickGroupTab = std::move(onClickGroupTab)] {
            // Calling an empty std::function throws std::bad_function_call, so a tab without a
            // callback ignores the press.
            if (onClickGroupTab) onClickGroupTab();
        });
    }
}

void CheatGroupButton::Release() {
    if (_groupBtn) _groupBtn->onClick().Clear();
}

void CheatGroupButton::Select(bool isSelect) {
    const engine::Color& color = isSelect ? COLOR_SELECTED : COLOR_DESELECTED;
    if (_imgBg) _imgBg->SetColor(color);
    if (_imgInner) _imgInner->SetColor(color);
}

}  // namespace Velmora::Util::Cheat
