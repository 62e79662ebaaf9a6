/*
 * Binds a row to a button cheat: once the cast has proved the kind of context, it fills the shared
 * parts and keeps the callback that a press runs.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatItemButton.h"

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatButtonContext.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::Cheat::CheatItemButton)

namespace Velmora::Util::Cheat {

void CheatItemButton::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_buttonExecute", _buttonExecute);
}

void CheatItemButton::Init(const Context::ICheatContext& context) {
    const auto* own = dynamic_cast<const Context::CheatButtonContext*>(&context);
    if (own == nullptr) return;
    InitCommon(*own);
    // Kept in the row because the press handler captures only this, not the context.
    _onClick = own->OnClick();
    if (_buttonExecute) {
        _buttonExecute->onClick().Add([this] {
            if (_onClick) _onClick();
        });
    }
}

}  // namespace Velmora::Util::Cheat
