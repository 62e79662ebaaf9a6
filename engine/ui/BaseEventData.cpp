/*
 * Forwards the selection to the event system; without one, reading gives nullptr and setting does
 * nothing.
 */
#include "engine/ui/BaseEventData.h"

#include "engine/ui/EventSystem.h"

namespace engine {

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ != nullptr ? eventSystem_->currentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* object) {
    if (eventSystem_ != nullptr) eventSystem_->SetSelectedGameObject(object, this);
}

}  // namespace engine
