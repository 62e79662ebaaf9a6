/*
 * Subscribes to a button's click event and hands the stored address to the engine when that button
 * is pressed. Waking the component or changing its button makes the subscription, and destroying
 * the component removes it.
 */
#include "Nimbrel/UI/v2/SimpleOpenURLBtn.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"

ENGINE_COMPONENT(Velmora::UIv2::SimpleOpenURLBtn)

namespace Velmora::UIv2 {

void SimpleOpenURLBtn::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_url", _url);
    engine::Field(v, "_button", _button);
}

void SimpleOpenURLBtn::Awake() { Wire(); }

void SimpleOpenURLBtn::OnDestroy() { Unwire(); }

void SimpleOpenURLBtn::SetButton(engine::Button* button) {
    // Must come before Wire, which overwrites the token needed to remove the old subscription.
    Unwire();
    _button = engine::Ref<engine::Button>(button);
    Wire();
}

void SimpleOpenURLBtn::Wire() {
    engine::Button* button = _button.get();
    if (button == nullptr) return;
    // Remembers which button holds the subscription, which Unwire needs even after _button has
    // changed.
    _wired = _button;
    _clickToken = button->onClick().Add([this] { OnClickButton_OpenUrlEvent(_wired.get()); });
}

void SimpleOpenURLBtn::Unwire() {
    if (engine::Button* button = _wired.get()) button->onClick().Remove(_clickToken);
    _wired.Reset();
    _clickToken = 0;
}

void SimpleOpenURLBtn::OnClickButton_OpenUrlEvent(engine::Button* button) {
    if (button == nullptr || button != _button.get() || _url.empty()) return;
    engine::Application::OpenURL(_url);
}

}  // namespace Velmora::UIv2
