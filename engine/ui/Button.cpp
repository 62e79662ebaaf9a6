/*
 * Turns left clicks into onClick; the state is checked in Press, so derived classes calling it get
 * the same guard.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

ENGINE_COMPONENT(engine::Button)

namespace engine {

Button::~Button() = default;

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    Press();
}

}  // namespace engine
