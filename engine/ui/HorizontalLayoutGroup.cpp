/*
 * Runs the shared row-or-column algorithm with isVertical false, so that axis 0 is the stacking
 * direction and axis 1 the cross direction.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(engine::HorizontalLayoutGroup)

namespace engine {

HorizontalLayoutGroup::~HorizontalLayoutGroup() = default;

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

// Unlike the horizontal pass, this one does not call the base class.
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }

void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

}  // namespace engine
