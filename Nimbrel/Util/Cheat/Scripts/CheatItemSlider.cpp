/*
 * Lets the user pick a number with a slider and send it with a button. Init moves the slider to
 * the saved status, and the value is read at the moment of the press.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatItemSlider.h"

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatSliderContext.h"
#include "Nimbrel/Util/Cheat/Scripts/MetaData/CheatMetaData.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::Cheat::CheatItemSlider)

namespace Velmora::Util::Cheat {

void CheatItemSlider::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_buttonExecute", _buttonExecute);
    engine::Field(v, "_slider", _slider);
}

void CheatItemSlider::Init(const Context::ICheatContext& context, const std::string& status) {
    const auto* own = dynamic_cast<const Context::CheatSliderContext*>(&context);
    if (own == nullptr) return;
    InitCommon(*own);
    _onClick = own->OnClick();
    float value = 0.0f;
    // The reset makes the start 0 whatever a failed parse left in value.
    if (!MetaData::CheatMetaData::TryParseFloat(status, value)) value = 0.0f;
    if (_buttonExecute) {
        _buttonExecute->onClick().Add([this] {
            if (_onClick && _slider) _onClick(_slider->value());
        });
    }
    if (_slider) _slider->SetValue(value);
}

}  // namespace Velmora::Util::Cheat
