#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Nimbrel/Util/BehaviourBase.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatGroupButton.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItem.h"
#include "Nimbrel/Util/Cheat/Scripts/E_CheatType.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::Util::Cheat {

// The cheat panel: a row of group tabs and the rows of the selected group.
// Rows and tabs are copies of the templates "CheatGroupButton",
// "CheatItemButton", "CheatItemCheckBox", "CheatItemInputField",
// "CheatItemSlider" and "CheatItemLabel"; a missing one is left out.
class CheatView : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(CheatView, Velmora::Util::BehaviourBase)

public:
    // Makes the tabs (a click calls onClickGroupButton(i) and highlights the
    // tab it returns), highlights `selectIndex` (none when outside) and hides the panel.
    void Init(const std::vector<std::string>& groupArr, std::function<int(int)> onClickGroupButton, int selectIndex);
    void Show();
    // Also removes the rows.
    void Hide();
    void RemoveCheatItemViews();
    void CreateCheatItemView(const CheatItem& cheatItem, const std::string& status, E_CheatType cheatType);

    engine::Transform* CheatItemViewParent() const;
    bool IsShown() const;
    const std::vector<engine::Ref<CheatGroupButton>>& GroupButtons() const { return _groupButtons; }

    void OnDestroy() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void RefreshUI(int selectIndex);
    void SetVisible(bool visible);

    engine::Ref<engine::CanvasGroup> _panelGroup;
    engine::Ref<engine::RectTransform> _rtfGroup;
    engine::Ref<engine::RectTransform> _rtfItem;
    engine::Ref<engine::Button> _btnClose;
    std::vector<engine::Ref<CheatGroupButton>> _groupButtons;
};

}  // namespace Velmora::Util::Cheat
