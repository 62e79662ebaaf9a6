/*
 * Answers layout size questions about an object by asking the layout elements among its
 * components. The axis versions pick the width or height version, and each of those hands
 * GetLayoutProperty a small function that reads one value. The choice between competing elements
 * is made in that one method, which keeps no state, so each call walks the components again.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
    // A null rectangle gives 0 whatever the default is.
    if (rect == nullptr) return 0.0f;
    float best = defaultValue;
    int maxPriority = INT_MIN;
    for (Component* c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (e == nullptr) continue;
        // An element that is not a Behaviour has no enabled state to test, so it takes part
        // regardless.
        if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && !b->isActiveAndEnabled()) continue;
        const int priority = e->layoutPriority();
        // Lower priorities are dropped before the property is read, so they cost no measuring.
        if (priority < maxPriority) continue;
        const float value = property(*e);
        // Skipping here leaves maxPriority alone, so an element without an answer does not block
        // lower ones. With priority 2 answering -1 and two of priority 1 answering 30 and 50, the
        // result is 50.
        if (value < 0.0f) continue;
        if (priority > maxPriority) {
            // A higher priority replaces the value even when its own is smaller.
            best = value;
            maxPriority = priority;
        } else if (value > best) {
            best = value;
        }
    }
    return best;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

float LayoutUtility::GetMinWidth(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f);
}
float LayoutUtility::GetPreferredWidth(const RectTransform* rect) {
    // The preferred width never falls below the minimum: minimum 80 and preferred 50 give 80. The
    // two may come from different elements.
    return std::max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f),
                    GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
}
float LayoutUtility::GetFlexibleWidth(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f);
}
float LayoutUtility::GetMinHeight(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}
float LayoutUtility::GetPreferredHeight(const RectTransform* rect) {
    return std::max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f),
                    GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}
float LayoutUtility::GetFlexibleHeight(const RectTransform* rect) {
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

}  // namespace engine
