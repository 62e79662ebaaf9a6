#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// Decides whether a pointer at a screen point may hit graphics on or below
// this object (canvas groups, masks, images with an alpha threshold).
// eventCamera is the camera of a world-space canvas, nullptr for overlays.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace engine
