/*
 * Fires the click from the press handler and stamps the real time of that firing, which the next
 * press is measured against.
 */
#include "Nimbrel/UI/v1/FastButton.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

ENGINE_COMPONENT(Velmora::UI::FastButton)

namespace Velmora::UI {

void FastButton::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    if (eventData.button() != engine::PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    // Since sec starts at 0, a press 0.3 s after start-up is ignored too: 0.3 - 0 is below 0.5.
    if (engine::Time::realtimeSinceStartupAsDouble() - sec < kGuardSeconds) return;
    onClick().Invoke();
    sec = engine::Time::realtimeSinceStartupAsDouble();
}

void FastButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {}

}  // namespace Velmora::UI
