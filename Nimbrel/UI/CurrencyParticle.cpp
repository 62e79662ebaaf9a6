/*
 * Forwards reads and writes of one particle's position, size, scale, sprite and opacity to the
 * components it references. Each accessor resolves its reference again on every call, so a
 * component that disappears later is handled like one that was never assigned. Apart from those
 * references, the particle's own state is the used flag, which Init clears and Use sets.
 */
#include "Nimbrel/UI/CurrencyParticle.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::UI {

engine::Vector2 CurrencyParticle::AnchoredPosition() const {
    engine::RectTransform* rtf = _rectTransform.get();
    return rtf ? rtf->anchoredPosition() : engine::Vector2::zero();
}

void CurrencyParticle::SetAnchoredPosition(const engine::Vector2& value) {
    if (engine::RectTransform* rtf = _rectTransform.get()) rtf->SetAnchoredPosition(value);
}

engine::Vector2 CurrencyParticle::SizeDelta() const {
    engine::RectTransform* rtf = _rectTransform.get();
    return rtf ? rtf->sizeDelta() : engine::Vector2::zero();
}

void CurrencyParticle::SetSizeDelta(const engine::Vector2& value) {
    if (engine::RectTransform* rtf = _rectTransform.get()) rtf->SetSizeDelta(value);
}

// Falls back to zero rather than one, so a particle without its rect transform reads as having no
// extent.
engine::Vector3 CurrencyParticle::LocalScale() const {
    engine::RectTransform* rtf = _rectTransform.get();
    return rtf ? rtf->localScale() : engine::Vector3::zero();
}

void CurrencyParticle::SetLocalScale(const engine::Vector3& value) {
    if (engine::RectTransform* rtf = _rectTransform.get()) rtf->SetLocalScale(value);
}

std::shared_ptr<engine::Sprite> CurrencyParticle::IconSprite() const {
    engine::Image* icon = _icon.get();
    return icon ? icon->sprite() : nullptr;
}

void CurrencyParticle::SetIconSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* icon = _icon.get()) icon->SetSprite(std::move(sprite));
}

// The clamp affects the read only: a group alpha of 1.5 reads as 1, while SetAlpha passes its
// value on unchanged.
float CurrencyParticle::Alpha() const {
    engine::CanvasGroup* group = _group.get();
    return group ? std::clamp(group->alpha(), 0.0f, 1.0f) : 0.0f;
}

void CurrencyParticle::SetAlpha(float value) {
    if (engine::CanvasGroup* group = _group.get()) group->SetAlpha(value);
}

// Size and sprite keep their last values, so the next user must set them again if they matter.
void CurrencyParticle::Init() {
    SetAnchoredPosition(engine::Vector2(100000.0f, 0.0f));
    SetLocalScale(engine::Vector3::one());
    SetAlpha(0.0f);
    _isUsed = false;
}

void CurrencyParticle::VisitOwnFields(engine::FieldVisitor& v) {
    // The used flag is not visited, as it is runtime state.
    engine::Field(v, "_rectTransform", _rectTransform);
    engine::Field(v, "_icon", _icon);
    engine::Field(v, "_group", _group);
}

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::CurrencyParticle)
