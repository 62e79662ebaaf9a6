/*
 * Binds the four layout passes to a horizontal arrangement; spacing, child control and expansion
 * settings come from the base class, and no state is added here.
 */
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Lays the children out left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    ~HorizontalLayoutGroup() override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace engine
