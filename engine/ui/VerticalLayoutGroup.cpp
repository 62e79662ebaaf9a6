/*
 * Runs the inherited axis routines with a second argument of true, passing axis 0 for the
 * horizontal steps and 1 for the vertical ones; only the horizontal calculation calls
 * LayoutGroup's version first.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(engine::VerticalLayoutGroup)

namespace engine {

VerticalLayoutGroup::~VerticalLayoutGroup() = default;

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }

void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace engine
