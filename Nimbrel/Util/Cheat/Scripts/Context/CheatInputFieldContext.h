/*
 * Describes a cheat whose callback takes the entered text, and carries a second, optional callback
 * that supplies placeholder text.
 */
#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatContextBase.h"

namespace Velmora::Util::Cheat::Context {

class CheatInputFieldContext : public CheatContextBase {
public:
    using Callback = std::function<void(const std::string&)>;

    CheatInputFieldContext() : CheatContextBase(E_CheatType::InputField) {}

    const Callback& OnClick() const { return _onClick; }
    void SetOnClick(Callback value) { _onClick = std::move(value); }
    // Hands out the text callback only. The placeholder callback is not part of ICheatContext, so
    // reaching it takes this concrete type.
    CheatCallback OnCheatExecute() const override { return _onClick; }

    // Polled for the placeholder text while the row is shown.
    const std::function<std::string()>& OnChangePlaceholder() const { return _onChangePlaceholder; }
    void SetOnChangePlaceholder(std::function<std::string()> value) { _onChangePlaceholder = std::move(value); }

private:
    Callback _onClick;
    std::function<std::string()> _onChangePlaceholder;
};

}  // namespace Velmora::Util::Cheat::Context
