#pragma once

#include <functional>

#include "Nimbrel/Util/Cheat/Scripts/CheatItemBase.h"

namespace Velmora::Util::Cheat {

// A row that runs its cheat when pressed.
class CheatItemButton : public CheatItemBase {
    ENGINE_CLASS(CheatItemButton, CheatItemBase)

public:
    // A context of another kind leaves the row empty.
    void Init(const Context::ICheatContext& context);
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::Button> _buttonExecute;
    std::function<void()> _onClick;
};

}  // namespace Velmora::Util::Cheat
