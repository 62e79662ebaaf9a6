/*
 * Describes a cheat whose callback takes a float, with the constructor setting the kind to Slider.
 */
#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatContextBase.h"

namespace Velmora::Util::Cheat::Context {

class CheatSliderContext : public CheatContextBase {
public:
    using Callback = std::function<void(float)>;

    CheatSliderContext() : CheatContextBase(E_CheatType::Slider) {}

    const Callback& OnClick() const { return _onClick; }
    void SetOnClick(Callback value) { _onClick = std::move(value); }
    // The variant picks its void(float) alternative by exact type, although the bool one could
    // wrap this callback too.
    CheatCallback OnCheatExecute() const override { return _onClick; }

private:
    Callback _onClick;
};

}  // namespace Velmora::Util::Cheat::Context
