/*
 * Holds the algorithm shared by row and column groups. CalcAlongAxis measures the children and
 * stores the group's minimum, preferred and flexible totals for an axis; SetChildrenAlongAxis
 * later compares those totals with the real size and places the children. Both take their
 * per-child figures from GetChildSizes, so measuring and placing agree. An axis must be measured
 * before it is laid out, as the placement relies on the stored totals.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled keeps its own size, so minimum and preferred are the
    // same and it asks for no extra space.
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the share to at least 1: a child with 0 gets 1, one with 3 keeps 3. For an
    // uncontrolled child this widens its cell, not the child.
    if (childForceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the stacking direction: axis 1 in a row, axis 0 in a column.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = child->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            // Across the stack the largest child decides, while along it sizes and gaps add up.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // Each child added a gap, so the last one is taken back. Three children of 50 with spacing 10
    // and padding 20 give 20 + 180 - 10 = 190. An empty group keeps just its padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Children may report a preferred size below their minimum, so the total is raised to keep the
    // range in order.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* self = rectTransform();
    if (self == nullptr) return;
    const float size = axis == 0 ? self->rect().width : self->rect().height;
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    // A copy, so that reversing does not disturb the order kept by the group.
    std::vector<RectTransform*> children = rectChildren();
    if (reverseArrangement_) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float innerSize = size - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->localScale()[axis] : 1.0f;
            // With size 200, padding 20, minimum 50 and preferred 100, a child gets 100 if it has
            // no flexible size and 180 if it has. If the inner size were 30 it would still get 50
            // and overflow.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                // The child keeps its size and is aligned in its cell: a child of 100 in a cell of
                // 180 with alignment 0.5 moves by 40.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float itemFlexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // With nobody to take the surplus, the whole block is aligned instead. The stored total
        // includes padding, which is subtracted to leave the size of the content.
        if (GetTotalFlexibleSize(axis) == 0.0f) {
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0.0f) {
            // Space per unit of flexible size: a surplus of 100 over shares of 1 and 3 gives 25
            // per unit, so the children grow by 25 and 75.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Shows how far the group is between its minimum and preferred size. At 250 between 200 and
    // 300 this is 0.5, so a child with 40 and 80 gets 60. Equal totals are skipped to avoid
    // dividing by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->localScale()[axis] : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        // The next child starts after the scaled size, matching the scaled totals from
        // CalcAlongAxis, while the size handed to the child is unscaled.
        pos += childSize * scale + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::VisitOwnFields(FieldVisitor& v) {
    Field(v, "spacing", spacing_);
    Field(v, "childForceExpandWidth", childForceExpandWidth_);
    Field(v, "childForceExpandHeight", childForceExpandHeight_);
    Field(v, "childControlWidth", childControlWidth_);
    Field(v, "childControlHeight", childControlHeight_);
    Field(v, "childScaleWidth", childScaleWidth_);
    Field(v, "childScaleHeight", childScaleHeight_);
    Field(v, "reverseArrangement", reverseArrangement_);
}

}  // namespace engine
