/*
 * Scales the element uniformly every late update so that an area of `size` fits inside its
 * parent's rectangle.
 */
#include "gallery/FitInParent.h"

#include <algorithm>

#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace gallery {

using namespace engine;

void FitInParent::LateUpdate() {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    auto* parent = rect != nullptr ? dynamic_cast<RectTransform*>(rect->parent()) : nullptr;
    if (parent == nullptr || size.x <= 0.0f || size.y <= 0.0f) return;
    const Vector2 room = parent->rect().size();
    // The tighter axis wins: 800 x 600 in a room of 400 x 450 gives 0.5.
    const float scale = std::max(0.01f, std::min(room.x / size.x, room.y / size.y));
    if (rect->localScale().x != scale) rect->SetLocalScale(Vector3(scale, scale, 1.0f));
}

}  // namespace gallery
