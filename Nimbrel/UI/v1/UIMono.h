#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace Velmora::UI {

// The older view base: component lists filled in the scene, handlers that do
// nothing unless overridden, and empty targets an event slot can point at.
class UIMono : public engine::Behaviour {
    ENGINE_CLASS(UIMono, engine::Behaviour)
public:
    virtual void OnButtonEvent(int /*buttonId*/) {}
    virtual void OnInputFieldEnd(engine::InputField* /*inputField*/) {}
    virtual void OnToggleEvent(engine::Toggle* /*toggle*/) {}

    void NULL_Event_UIVisible() {}
    void NULL_Event_UISetWithInt(int /*v*/) {}
    void NULL_Event_UISetWithInt2(int /*v1*/, int /*v2*/) {}
    void NULL_Event_ButtonClickWithIB(int /*type*/, bool /*bFlag*/) {}
    void NULL_Event_UISetWithBool(bool /*v*/) {}
    void NULL_Event_ButtonClickWithString(const std::string& /*str*/) {}

    engine::Ref<engine::RectTransform> m_Transform;

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    std::vector<engine::Ref<engine::TextLabel>> m_Txt;
    std::vector<engine::Ref<engine::TextLabel>> m_TMP;  // rich-text labels
    std::vector<engine::Ref<engine::Image>> m_Img;
    std::vector<engine::Ref<engine::Button>> m_Btn;
    std::vector<engine::Ref<engine::RectTransform>> m_Rt;
    std::vector<engine::Ref<engine::InputField>> m_If;
    std::vector<engine::Ref<engine::GameObject>> m_Go;
};

}  // namespace Velmora::UI
