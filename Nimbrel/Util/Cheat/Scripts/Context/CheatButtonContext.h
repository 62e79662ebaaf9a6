/*
 * Describes a cheat whose callback takes no arguments, with the constructor setting the kind to
 * Button.
 */
#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatContextBase.h"

namespace Velmora::Util::Cheat::Context {

class CheatButtonContext : public CheatContextBase {
public:
    using Callback = std::function<void()>;

    CheatButtonContext() : CheatContextBase(E_CheatType::Button) {}

    const Callback& OnClick() const { return _onClick; }
    void SetOnClick(Callback value) { _onClick = std::move(value); }
    // Returns a copy, so a later SetOnClick does not change a callback already handed out.
    CheatCallback OnCheatExecute() const override { return _onClick; }

private:
    Callback _onClick;
};

}  // namespace Velmora::Util::Cheat::Context
