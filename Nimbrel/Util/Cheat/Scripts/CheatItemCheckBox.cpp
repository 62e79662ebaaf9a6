/*
 * Shows a saved on/off status as a tick and flips it on a press. The icon's active state is the
 * row's only record of the value: Init sets it from the status, and Toggle reads it, inverts it
 * and passes the result to the cheat's callback.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatItemCheckBox.h"

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatCheckboxContext.h"
#include "Nimbrel/Util/Cheat/Scripts/MetaData/CheatMetaData.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::Cheat::CheatItemCheckBox)

namespace Velmora::Util::Cheat {

void CheatItemCheckBox::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_buttonExecute", _buttonExecute);
    engine::Field(v, "_iconCheck", _iconCheck);
}

void CheatItemCheckBox::Init(const Context::ICheatContext& context, const std::string& status) {
    const auto* own = dynamic_cast<const Context::CheatCheckboxContext*>(&context);
    if (own == nullptr) return;
    InitCommon(*own);
    _onToggle = own->OnToggle();
    bool isOn = false;
    if (!MetaData::CheatMetaData::TryParseBool(status, isOn)) isOn = false;
    if (_iconCheck) _iconCheck->SetActive(isOn);
    if (_buttonExecute) {
        _buttonExecute->onClick().Clear();
        _buttonExecute->onClick().Add([this] { Toggle(); });
    }
}

void CheatItemCheckBox::Toggle() {
    if (!_iconCheck) return;
    const bool isOn = !_iconCheck->activeSelf();
    // Set before the callback runs, so IsChecked already gives the new state if the callback asks.
    _iconCheck->SetActive(isOn);
    if (_onToggle) _onToggle(isOn);
}

}  // namespace Velmora::Util::Cheat
