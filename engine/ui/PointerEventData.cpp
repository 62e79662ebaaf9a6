/*
 * Keeps the press history of a pointer and finds event cameras through the raycasters stored in
 * its raycast results.
 */
#include "engine/ui/PointerEventData.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

void PointerEventData::SetPointerPress(GameObject* go) {
    // Repeating the same object must not overwrite lastPress_: A, A, B leaves A there.
    if (pointerPress_.get() == go) return;
    lastPress_ = pointerPress_;
    pointerPress_ = Ref<GameObject>(go);
}

Camera* PointerEventData::pressEventCamera() const {
    GraphicRaycaster* r = pressRaycast_.module.get();
    return r != nullptr ? r->eventCamera() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
    GraphicRaycaster* r = currentRaycast_.module.get();
    return r != nullptr ? r->eventCamera() : nullptr;
}

}  // namespace engine
