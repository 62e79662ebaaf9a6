/*
 * Plays one toast: it rises while fading in, stays for a while, then rises further while fading
 * out. Showing another message replaces the text and restarts the motion. A serial number tells a
 * routine whether it is still the latest one and may touch the stored handle.
 */
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageItemView.h"

#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/YieldInstructions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

ENGINE_COMPONENT(Velmora::Util::STM::SimpleToastMessageItemView)

namespace Velmora::Util::STM {

void SimpleToastMessageItemView::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_imageBg", _imageBg);
    engine::Field(v, "_tmpMessage", _tmpMessage);
    engine::Field(v, "_canvasGroup", _canvasGroup);
    engine::Field(v, "_curve", _curve);
    engine::Field(v, "_rtfSelf", _rtfSelf);
}

void SimpleToastMessageItemView::Init(const std::shared_ptr<engine::Sprite>& bgSprite, const engine::Color& bgColor,
                                      const std::shared_ptr<engine::Font>& fontAsset,
                                      const std::shared_ptr<engine::Material>& fontMaterial) {
    if (engine::Image* bg = _imageBg.get()) {
        // A null sprite keeps the one already on the image, while the colour is applied either
        // way.
        if (bgSprite != nullptr) bg->SetSprite(bgSprite);
        bg->SetColor(bgColor);
    }
    SetFont(fontAsset, fontMaterial);
}

void SimpleToastMessageItemView::SetFont(const std::shared_ptr<engine::Font>& fontAsset,
                                         const std::shared_ptr<engine::Material>& fontMaterial) {
    engine::TextLabel* label = _tmpMessage.get();
    if (label == nullptr) return;
    label->SetFont(fontAsset);
    label->SetMaterial(fontMaterial);
}

void SimpleToastMessageItemView::Show(const std::string& message, Action doneCallback) {
    if (engine::TextLabel* label = _tmpMessage.get()) label->SetText(message);
    // A toast cut short here does not call its callback, as that call sits at the end of its
    // routine.
    if (_coShow.IsRunning()) StopCoroutine(_coShow);
    _coShow = engine::Coroutine();
    const std::uint64_t serial = ++_showSerial;
    const engine::Coroutine handle = StartCoroutine(Co_Show(serial, std::move(doneCallback)));
    // If another Show ran before StartCoroutine returned, the serial has moved on and the newer
    // handle must stay.
    if (serial == _showSerial) _coShow = handle;
}

void SimpleToastMessageItemView::Place(const engine::Vector2& position, float alpha) {
    if (engine::RectTransform* self = _rtfSelf.get()) self->SetAnchoredPosition(position);
    if (engine::CanvasGroup* group = _canvasGroup.get()) group->SetAlpha(alpha);
}

engine::Routine SimpleToastMessageItemView::Co_Show(std::uint64_t serial, Action doneCallback) {
    const engine::Vector2 bottom(0.0f, 0.0f);
    const engine::Vector2 middle(0.0f, 50.0f);
    const engine::Vector2 top(0.0f, 120.0f);
    auto c = [this](float t) { return _curve.Evaluate(engine::Mathf::Clamp01(t)); };

    for (float timer = 0.0f; timer < kMoveSeconds; timer += engine::Time::deltaTime()) {
        // Position follows the curve, alpha is linear in time: halfway, with a curve value of 0.5,
        // the toast is at height 25 with alpha 0.5.
        Place(bottom + (middle - bottom) * c(timer / kMoveSeconds), timer / kMoveSeconds);
        co_yield nullptr;
    }
    // The loop ends on a time check and may stop short, so the exact pose is set before the stay.
    Place(middle, 1.0f);
    co_yield engine::WaitForSeconds(kStaySeconds);
    for (float timer = 0.0f; timer < kMoveSeconds; timer += engine::Time::deltaTime()) {
        // Starts from the resting height: a curve value of 0.5 gives 50 + 35 = 85.
        Place(middle + (top - middle) * c(timer / kMoveSeconds), 1.0f - timer / kMoveSeconds);
        co_yield nullptr;
    }
    Place(top, 0.0f);
    // Cleared before the call: the callback may show the next toast.
    if (serial == _showSerial) _coShow = engine::Coroutine();
    if (doneCallback) doneCallback();
}

}  // namespace Velmora::Util::STM
