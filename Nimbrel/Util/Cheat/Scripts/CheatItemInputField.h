#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/CheatItemBase.h"
#include "engine/ui/InputField.h"

namespace Velmora::Util::Cheat {

// A row with a text field: a press reports the typed text, shows it as the
// placeholder and clears the field. A placeholder provider, when the cheat
// has one, is asked five times a second.
class CheatItemInputField : public CheatItemBase {
    ENGINE_CLASS(CheatItemInputField, CheatItemBase)

public:
    static constexpr float UPDATE_INTERVAL = 0.2f;

    void Init(const Context::ICheatContext& context, const std::string& status);
    void Update() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void Submit();

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::TextLabel> _placeholder;
    engine::Ref<engine::Button> _buttonExecute;
    float _nextLabelUpdateTime = 0.0f;
    std::function<std::string()> _onUpdate;
    std::function<void(const std::string&)> _onClick;
};

}  // namespace Velmora::Util::Cheat
