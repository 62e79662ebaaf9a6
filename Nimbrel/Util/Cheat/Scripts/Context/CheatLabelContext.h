/*
 * Describes a cheat whose callback returns a string instead of taking a value.
 */
#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatContextBase.h"

namespace Velmora::Util::Cheat::Context {

class CheatLabelContext : public CheatContextBase {
public:
    using Callback = std::function<std::string()>;

    CheatLabelContext() : CheatContextBase(E_CheatType::Label) {}

    const Callback& OnUpdate() const { return _onUpdate; }
    void SetOnUpdate(Callback value) { _onUpdate = std::move(value); }
    // The exact type match selects the variant's string alternative, although the void() one could
    // wrap this callback too.
    CheatCallback OnCheatExecute() const override { return _onUpdate; }

private:
    Callback _onUpdate;
};

}  // namespace Velmora::Util::Cheat::Context
