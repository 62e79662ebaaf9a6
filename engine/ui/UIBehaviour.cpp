/*
 * Finds the rectangle transform of the component's object; both lookups give nullptr without an
 * object. The const getter only looks, while RequireRectTransform adds a RectTransform when the
 * current transform is another kind.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
    GameObject* go = gameObject();
    return go != nullptr ? FastCast<RectTransform>(go->transform()) : nullptr;
}

RectTransform* UIBehaviour::RequireRectTransform() {
    GameObject* go = gameObject();
    if (go == nullptr) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
    return go->AddComponent<RectTransform>();
}

}  // namespace engine
