#pragma once

#include "engine/ui/ILayoutController.h"

namespace engine {

// A layout controller that places its children.
class ILayoutGroup : public ILayoutController {};

}  // namespace engine
