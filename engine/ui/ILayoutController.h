#pragma once

namespace engine {

// A component that sets rectangles during a layout pass (horizontal first).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

}  // namespace engine
