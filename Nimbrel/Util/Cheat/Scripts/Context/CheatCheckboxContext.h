/*
 * Describes a cheat whose callback takes a bool, with the constructor setting the kind to
 * CheckBox.
 */
#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatContextBase.h"

namespace Velmora::Util::Cheat::Context {

class CheatCheckboxContext : public CheatContextBase {
public:
    using Callback = std::function<void(bool)>;

    CheatCheckboxContext() : CheatContextBase(E_CheatType::CheckBox) {}

    const Callback& OnToggle() const { return _onToggle; }
    void SetOnToggle(Callback value) { _onToggle = std::move(value); }
    // The variant picks its void(bool) alternative by exact type, although the float one could
    // wrap this callback too.
    CheatCallback OnCheatExecute() const override { return _onToggle; }

private:
    Callback _onToggle;
};

}  // namespace Velmora::Util::Cheat::Context
