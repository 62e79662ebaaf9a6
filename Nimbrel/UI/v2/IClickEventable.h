#pragma once

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace Velmora::UIv2 {

// A view that receives the clicks of its buttons and toggles.
class IClickEventable {
public:
    virtual ~IClickEventable() = default;
    virtual void OnButtonEvent(engine::Button* button) = 0;
    virtual void OnToggleEvent(engine::Toggle* toggle) = 0;
};

}  // namespace Velmora::UIv2
