/*
 * Builds and drives the cheat panel: Init makes a tab for each group name, and a tab click goes to
 * the caller's callback, whose returned index decides which tab is highlighted. Rows are added one
 * at a time under _rtfItem by CreateCheatItemView and removed together by RemoveCheatItemViews,
 * which Hide also calls. Whether the panel is shown is held in the canvas group's alpha alone,
 * with no separate flag.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatView.h"

#include "Nimbrel/Util/Cheat/Scripts/CheatItemButton.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemCheckBox.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemInputField.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemLabel.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemSlider.h"
#include "Nimbrel/Util/ObjectUtil.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::Cheat::CheatView)

namespace Velmora::Util::Cheat {

void CheatView::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_panelGroup", _panelGroup);
    engine::Field(v, "_rtfGroup", _rtfGroup);
    engine::Field(v, "_rtfItem", _rtfItem);
    engine::Field(v, "_btnClose", _btnClose);
}

void CheatView::Init(const std::vector<std::string>& groupArr, std::function<int(int)> onClickGroupButton,
                     int selectIndex) {
    if (_btnClose) _btnClose->onClick().Add([this] { Hide(); });
    _groupButtons.clear();
    // One shared copy serves all the tab handlers, so any state inside the callback is common to
    // them.
    auto onClick = std::make_shared<std::function<int(int)>>(std::move(onClickGroupButton));
    for (std::size_t i = 0; i < groupArr.size(); ++i) {
        CheatGroupButton* tab = ObjectUtil::LoadAndInstantiate<CheatGroupButton>("CheatGroupButton", _rtfGroup.get());
        if (tab == nullptr) continue;
        const int index = static_cast<int>(i);
        tab->Init(groupArr[i], [this, onClick, index] {
            // An empty std::function would throw when called, so a click then does nothing. The
            // returned index is highlighted, not the clicked one, so the callback can keep another
            // tab selected.
            if (*onClick) RefreshUI((*onClick)(index));
        });
        _groupButtons.emplace_back(tab);
    }
    RefreshUI(selectIndex);
    SetVisible(false);
}

void CheatView::RefreshUI(int selectIndex) {
    // Each tab is told its state, so the old highlight goes as the new one comes. With three tabs,
    // 1 gives false, true, false, and -1 or 3 gives false to all.
    for (std::size_t k = 0; k < _groupButtons.size(); ++k) {
        if (CheatGroupButton* tab = _groupButtons[k].get()) tab->Select(static_cast<int>(k) == selectIndex);
    }
}

void CheatView::SetVisible(bool visible) {
    if (!_panelGroup) return;
    _panelGroup->SetAlpha(visible ? 1.0f : 0.0f);
    // Set along with the alpha, because an invisible panel could otherwise still take input.
    _panelGroup->SetInteractable(visible);
    _panelGroup->SetBlocksRaycasts(visible);
}

bool CheatView::IsShown() const { return _panelGroup && _panelGroup->alpha() > 0.0f; }

void CheatView::Show() { SetVisible(true); }

void CheatView::Hide() {
    SetVisible(false);
    // A later Show therefore starts without rows until the caller creates them again.
    RemoveCheatItemViews();
}

engine::Transform* CheatView::CheatItemViewParent() const { return _rtfItem.get(); }

void CheatView::RemoveCheatItemViews() {
    if (!_rtfItem) return;
    for (engine::Transform* child : _rtfItem->children()) engine::Object::Destroy(child->gameObject());
}

void CheatView::CreateCheatItemView(const CheatItem& cheatItem, const std::string& status, E_CheatType cheatType) {
    const Context::ICheatContext* context = cheatItem.CheatContext();
    if (context == nullptr) return;
    engine::Transform* parent = _rtfItem.get();
    // The saved status goes only to the kinds that hold a value: check box, input field and
    // slider. Buttons and labels are set up from the context alone.
    switch (cheatType) {
        case E_CheatType::Button:
            if (auto* row = ObjectUtil::LoadAndInstantiate<CheatItemButton>("CheatItemButton", parent)) row->Init(*context);
            break;
        case E_CheatType::CheckBox:
            if (auto* row = ObjectUtil::LoadAndInstantiate<CheatItemCheckBox>("CheatItemCheckBox", parent)) {
                row->Init(*context, status);
            }
            break;
        case E_CheatType::InputField:
            if (auto* row = ObjectUtil::LoadAndInstantiate<CheatItemInputField>("CheatItemInputField", parent)) {
                row->Init(*context, status);
            }
            break;
        case E_CheatType::Slider:
            if (auto* row = ObjectUtil::LoadAndInstantiate<CheatItemSlider>("CheatItemSlider", parent)) {
                row->Init(*context, status);
            }
            break;
        case E_CheatType::Label:
            if (auto* row = ObjectUtil::LoadAndInstantiate<CheatItemLabel>("CheatItemLabel", parent)) row->Init(*context);
            break;
    }
}

void CheatView::OnDestroy() {
    // The close handler captures this, so it must not outlive the view. Clear drops the button's
    // other click handlers too.
    if (_btnClose) _btnClose->onClick().Clear();
    for (const auto& tab : _groupButtons) {
        if (CheatGroupButton* t = tab.get()) t->Release();
    }
}

}  // namespace Velmora::Util::Cheat
