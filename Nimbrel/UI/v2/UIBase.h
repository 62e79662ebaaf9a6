#pragma once

#include "Nimbrel/UI/v2/IAssignable.h"
#include "Nimbrel/UI/v2/IClickEventable.h"
#include "engine/core/Behaviour.h"

namespace Velmora::UIv2 {

// Base of the kit's views: click handlers that do nothing unless overridden.
class UIBase : public engine::Behaviour, public IAssignable, public IClickEventable {
    ENGINE_CLASS(UIBase, engine::Behaviour)
public:
    void OnButtonEvent(engine::Button* /*button*/) override {}
    void OnToggleEvent(engine::Toggle* /*toggle*/) override {}
};

}  // namespace Velmora::UIv2
