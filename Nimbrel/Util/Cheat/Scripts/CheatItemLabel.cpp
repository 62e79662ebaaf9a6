/*
 * Shows text pulled from the cheat's provider. Init fetches it at once and sets the next deadline;
 * Update compares the clock with that deadline and fetches again when it has passed.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatItemLabel.h"

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatLabelContext.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::Cheat::CheatItemLabel)

namespace Velmora::Util::Cheat {

void CheatItemLabel::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_label", _label);
}

void CheatItemLabel::Init(const Context::ICheatContext& context) {
    const auto* own = dynamic_cast<const Context::CheatLabelContext*>(&context);
    if (own == nullptr) return;
    InitCommon(*own);
    _onUpdate = own->OnUpdate();
    Refresh();
    // The first text is already shown, so Update waits a full interval: a row made at 3.0 asks
    // again from 3.2.
    _nextLabelUpdateTime = engine::Time::time() + UPDATE_INTERVAL;
}

void CheatItemLabel::Update() {
    const float now = engine::Time::time();
    if (now < _nextLabelUpdateTime) return;
    _nextLabelUpdateTime = now + UPDATE_INTERVAL;
    Refresh();
}

void CheatItemLabel::Refresh() {
    if (_label) _label->SetText(_onUpdate ? _onUpdate() : std::string());
}

}  // namespace Velmora::Util::Cheat
