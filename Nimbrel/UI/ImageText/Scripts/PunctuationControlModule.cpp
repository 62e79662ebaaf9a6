/*
 * Init caches the object's own RectTransform and Release drops it; while none is held, the setters
 * do nothing.
 */
#include "Nimbrel/UI/ImageText/Scripts/PunctuationControlModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::UI {

void PunctuationControlModule::Init() { _rtf = dynamic_cast<engine::RectTransform*>(transform()); }

void PunctuationControlModule::Release() { _rtf = {}; }

void PunctuationControlModule::SetPivot(const engine::Vector2& pivot) {
    if (engine::RectTransform* rtf = _rtf.get()) rtf->SetPivot(pivot);
}

void PunctuationControlModule::SetSize(const engine::Vector2& size) {
    engine::RectTransform* rtf = _rtf.get();
    if (rtf == nullptr) return;
    rtf->SetSizeDelta(size);
    rtf->SetAnchoredPosition(engine::Vector2::zero());
}

// Reads the current height, so call it after SetSize, which would also reset the position. With
// the default offset, a height of 40 gives y = -10.
void PunctuationControlModule::SetProperYPos() {
    engine::RectTransform* rtf = _rtf.get();
    if (rtf == nullptr) return;
    rtf->SetAnchoredPosition(engine::Vector2(0.0f, -Y_POS_OFFSET * rtf->rect().height));
}

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::PunctuationControlModule)
