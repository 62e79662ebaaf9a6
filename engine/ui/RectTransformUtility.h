#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class RectTransform;

// Screen points and rectangles. A screen point is taken as the ray along +z
// through (x, y) in world space, which is exact for overlay canvases (world
// space there is screen pixels); there is no camera here yet.
class RectTransformUtility {
public:
    // Where the ray meets the rectangle's plane; false when it runs along it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Vector3& worldPoint);
    // The point in the rectangle's local space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Vector2& localPoint);
    // padding shrinks the rectangle: left, bottom, right, top.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Vector4& padding = Vector4::zero());
    static Vector2 WorldToScreenPoint(const Vector3& worldPoint) { return {worldPoint.x, worldPoint.y}; }
};

}  // namespace engine
