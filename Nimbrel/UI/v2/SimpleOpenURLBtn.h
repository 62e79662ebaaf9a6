#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Velmora::UIv2 {

// Opens a web address when its button is clicked. The address goes through the
// engine's URL opener, which takes http and https addresses only.
class SimpleOpenURLBtn : public engine::Behaviour {
    ENGINE_CLASS(SimpleOpenURLBtn, engine::Behaviour)
public:
    // Opens _url when `button` is this component's button and _url is not empty.
    void OnClickButton_OpenUrlEvent(engine::Button* button);

    const std::string& url() const { return _url; }
    void SetUrl(std::string url) { _url = std::move(url); }
    engine::Button* button() const { return _button.get(); }
    // Also moves the click wiring to the new button.
    void SetButton(engine::Button* button);

    void VisitOwnFields(engine::FieldVisitor& v);
    void Awake() override;
    void OnDestroy() override;

private:
    void Wire();
    void Unwire();

    std::string _url;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Button> _wired;
    std::uint64_t _clickToken = 0;
};

}  // namespace Velmora::UIv2
