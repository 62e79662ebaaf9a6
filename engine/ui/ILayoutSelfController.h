#pragma once

#include "engine/ui/ILayoutController.h"

namespace engine {

// A layout controller that sizes its own rectangle (it runs before the groups
// on the same object).
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
