#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class GraphicRaycaster;

// One object under a pointer. Results are sorted topmost first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<GraphicRaycaster> module;
    float distance = 0.0f;
    // Position in the raycaster's result list.
    float index = 0.0f;
    // The graphic's drawing depth in its sorting group.
    int depth = 0;
    int sortingOrder = 0;
    // Position in the frame's drawing order; higher draws on top.
    int drawOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;

    bool isValid() const { return gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult(); }
};

}  // namespace engine
