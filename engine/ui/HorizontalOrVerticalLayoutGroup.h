#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays the children out in a row or a column. With childControl the group
// sets their sizes from their min/preferred/flexible sizes; with
// childForceExpand every child counts as flexible; with childScale a child's
// local scale counts in its size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float value) { SetProperty(spacing_, value); }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool value) { SetProperty(childForceExpandWidth_, value); }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool value) { SetProperty(childForceExpandHeight_, value); }
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool value) { SetProperty(childControlWidth_, value); }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool value) { SetProperty(childControlHeight_, value); }
    bool childScaleWidth() const { return childScaleWidth_; }
    void SetChildScaleWidth(bool value) { SetProperty(childScaleWidth_, value); }
    bool childScaleHeight() const { return childScaleHeight_; }
    void SetChildScaleHeight(bool value) { SetProperty(childScaleHeight_, value); }
    // Lays the children out from the last to the first.
    bool reverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool value) { SetProperty(reverseArrangement_, value); }

    void VisitOwnFields(FieldVisitor& v);

protected:
    HorizontalOrVerticalLayoutGroup() = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;
};

}  // namespace engine
