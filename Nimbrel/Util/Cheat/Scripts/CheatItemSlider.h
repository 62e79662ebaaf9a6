#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/CheatItemBase.h"
#include "engine/ui/Slider.h"

namespace Velmora::Util::Cheat {

// A row with a slider: a press reports the slider's value (moving it reports nothing).
class CheatItemSlider : public CheatItemBase {
    ENGINE_CLASS(CheatItemSlider, CheatItemBase)

public:
    // The status is the starting value (0 when it is not a finite number), clamped by the slider.
    void Init(const Context::ICheatContext& context, const std::string& status);
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::Button> _buttonExecute;
    engine::Ref<engine::Slider> _slider;
    std::function<void(float)> _onClick;
};

}  // namespace Velmora::Util::Cheat
