#include "engine/ui/PointerEventData.h"

#include "engine/core/GameObject.h"

namespace engine {

void PointerEventData::SetPointerPress(GameObject* go) {
    if (pointerPress_.get() == go) return;
    lastPress_ = pointerPress_;
    pointerPress_ = Ref<GameObject>(go);
}

}  // namespace engine
