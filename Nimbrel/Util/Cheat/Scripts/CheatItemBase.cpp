/*
 * Fills the parts that cheat rows share from a context: the name, the description text and the
 * buttons that show or hide it. The derived rows call InitCommon once they have checked the kind
 * of context.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatItemBase.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::Cheat::CheatItemBase)

namespace Velmora::Util::Cheat {

void CheatItemBase::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_textName", _textName);
    engine::Field(v, "_objDescription", _objDescription);
    engine::Field(v, "_textDescription", _textDescription);
    engine::Field(v, "_btnDescription", _btnDescription);
    engine::Field(v, "_buttonInfo", _buttonInfo);
}

void CheatItemBase::InitCommon(const Context::ICheatContext& context) {
    if (_textName) _textName->SetText(context.Name());
    if (_textDescription) _textDescription->SetText(context.Description());
    if (_objDescription) _objDescription->SetActive(false);
    // Either button may be absent. Both flip the same object, so one can close what the other
    // opened.
    for (engine::Button* button : {_btnDescription.get(), _buttonInfo.get()}) {
        if (button != nullptr) button->onClick().Add([this] { ToggleDescription(); });
    }
}

void CheatItemBase::ToggleDescription() {
    if (_objDescription) _objDescription->SetActive(!_objDescription->activeSelf());
}

}  // namespace Velmora::Util::Cheat
