#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Camera;
class RectTransform;

// Screen points and rectangles. With a camera (world-space canvases) a
// screen point is the camera's ray through it; without one (overlay
// canvases, where world space is screen pixels) it is the ray along +z
// through (x, y).
class RectTransformUtility {
public:
    // Where the ray meets the rectangle's plane; false when it runs along it
    // or (with a camera) the plane is behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Vector3& worldPoint) {
        return ScreenPointToWorldPointInRectangle(rect, screenPoint, nullptr, worldPoint);
    }
    // The point in the rectangle's local space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Vector2& localPoint) {
        return ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, localPoint);
    }
    // padding shrinks the rectangle: left, bottom, right, top.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* cam = nullptr, const Vector4& padding = Vector4::zero());
    // Pixels of a world point (the camera's projection, or x and y as they are without one).
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
};

}  // namespace engine
