/*
 * Declares a layout group that overrides four layout steps, calculating and then setting, each
 * with a horizontal and a vertical form.
 */
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Lays the children out top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    ~VerticalLayoutGroup() override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace engine
