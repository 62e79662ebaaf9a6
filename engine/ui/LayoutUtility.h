#pragma once

#include <functional>

namespace engine {

class ILayoutElement;
class RectTransform;

// Reads the layout sizes of an object from its layout elements.
class LayoutUtility {
public:
    // axis: 0 horizontal, 1 vertical.
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect);
    static float GetPreferredWidth(const RectTransform* rect);
    static float GetFlexibleWidth(const RectTransform* rect);
    static float GetMinHeight(const RectTransform* rect);
    static float GetPreferredHeight(const RectTransform* rect);
    static float GetFlexibleHeight(const RectTransform* rect);

    // The answer of the highest-priority enabled element that has one
    // (negative answers are skipped; equal priorities take the largest).
    static float GetLayoutProperty(const RectTransform* rect, const std::function<float(const ILayoutElement&)>& property,
                                   float defaultValue);
};

}  // namespace engine
