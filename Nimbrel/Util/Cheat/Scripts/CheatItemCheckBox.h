#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/CheatItemBase.h"

namespace Velmora::Util::Cheat {

// A row with a tick: a press flips it and reports the new state.
class CheatItemCheckBox : public CheatItemBase {
    ENGINE_CLASS(CheatItemCheckBox, CheatItemBase)

public:
    // The status "True"/"False" (any case) sets the tick; anything else leaves it off.
    void Init(const Context::ICheatContext& context, const std::string& status);
    void VisitOwnFields(engine::FieldVisitor& v);

    bool IsChecked() const { return _iconCheck && _iconCheck->activeSelf(); }

private:
    void Toggle();

    engine::Ref<engine::Button> _buttonExecute;
    engine::Ref<engine::GameObject> _iconCheck;
    std::function<void(bool)> _onToggle;
};

}  // namespace Velmora::Util::Cheat
