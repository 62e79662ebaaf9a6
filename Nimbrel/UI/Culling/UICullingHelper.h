#pragma once

#include <array>
#include <functional>

#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

namespace Velmora::UI::Culling {

// Whether a UI rectangle overlaps a viewport rectangle in world space (depth
// ignored). Rectangles that only touch along an edge do not overlap; a
// rectangle with a side of 0 or less is never visible.
class UICullingHelper {
public:
    // Calls OnChangeVisible with the current visibility, every time.
    static void CheckVisibility(const engine::RectTransform* rectTransform, const engine::RectTransform* viewport,
                                const std::function<void(bool)>& OnChangeVisible);
    static bool CalculateVisibility(const engine::RectTransform* rectTransform, const engine::RectTransform* viewport);

private:
    static inline std::array<engine::Vector3, 4> s_CornerCache;
};

}  // namespace Velmora::UI::Culling
