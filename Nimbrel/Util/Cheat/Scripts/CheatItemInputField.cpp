/*
 * Sends typed text to a cheat and shows the current value as a placeholder. Init takes the
 * placeholder from the status, Submit replaces it with the text just sent, and Update overwrites
 * it from the cheat's provider when there is one.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatItemInputField.h"

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatInputFieldContext.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::Cheat::CheatItemInputField)

namespace Velmora::Util::Cheat {

void CheatItemInputField::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_inputField", _inputField);
    engine::Field(v, "_placeholder", _placeholder);
    engine::Field(v, "_buttonExecute", _buttonExecute);
}

void CheatItemInputField::Init(const Context::ICheatContext& context, const std::string& status) {
    const auto* own = dynamic_cast<const Context::CheatInputFieldContext*>(&context);
    if (own == nullptr) return;
    InitCommon(*own);
    _onClick = own->OnClick();
    if (_placeholder) _placeholder->SetText(status);
    if (_buttonExecute) {
        _buttonExecute->onClick().Clear();
        _buttonExecute->onClick().Add([this] { Submit(); });
    }
    _onUpdate = own->OnChangePlaceholder();
}

void CheatItemInputField::Submit() {
    // Copied before the field is cleared below. Without a field the press reports an empty string.
    const std::string text = _inputField ? _inputField->text() : std::string();
    if (_onClick) _onClick(text);
    if (_placeholder) _placeholder->SetText(text);
    if (_inputField) _inputField->SetText("");
}

void CheatItemInputField::Update() {
    const float now = engine::Time::time();
    if (now < _nextLabelUpdateTime) return;
    // Counted from now, not from the missed deadline, so a long frame causes one refresh: due at
    // 1.0 but reached at 1.5, the next is due at 1.7.
    _nextLabelUpdateTime = now + UPDATE_INTERVAL;
    if (_onUpdate && _placeholder) _placeholder->SetText(_onUpdate());
}

}  // namespace Velmora::Util::Cheat
