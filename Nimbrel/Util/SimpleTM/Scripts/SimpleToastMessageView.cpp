/*
 * Implements the toast's root view. Init shifts the alignment rect and passes the look to the item
 * view, while Show and SetFont forward straight to that item. Each part is checked before use, so
 * a missing one turns its step into a no-op.
 */
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageView.h"

#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::STM::SimpleToastMessageView)

namespace Velmora::Util::STM {

void SimpleToastMessageView::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_rtfAlign", _rtfAlign);
    engine::Field(v, "_itemView", _itemView);
}

void SimpleToastMessageView::Init(const engine::Vector2& posOffset, const std::shared_ptr<engine::Sprite>& bgSprite,
                                  const engine::Color& bgColor, const std::shared_ptr<engine::Font>& fontAsset,
                                  const std::shared_ptr<engine::Material>& fontMaterial) {
    if (engine::RectTransform* align = _rtfAlign.get()) {
        // The authored position is remembered on the first Init only, and the offset is added to
        // that, not to the current position. With an authored y of 100 and an offset of 20,
        // repeated calls give 120 each time instead of 140, 160 and so on.
        if (!_orgAlignPos) _orgAlignPos = align->anchoredPosition();
        align->SetAnchoredPosition(*_orgAlignPos + posOffset);
    }
    if (SimpleToastMessageItemView* item = _itemView.get()) item->Init(bgSprite, bgColor, fontAsset, fontMaterial);
}

void SimpleToastMessageView::SetSortingOrder(int order) {
    // The search runs once, and _canvasLooked records that it ran even if no canvas was found, so
    // later calls do not search again.
    if (!_canvasLooked) {
        _canvas = engine::Ref<engine::Canvas>(GetComponentInChildren<engine::Canvas>(true));
        _canvasLooked = true;
    }
    if (engine::Canvas* canvas = _canvas.get()) canvas->SetSortingOrder(order);
}

void SimpleToastMessageView::Show(const std::string& message, SimpleToastMessageItemView::Action doneCallback) {
    // Without an item view the message is dropped and doneCallback is not called from here.
    if (SimpleToastMessageItemView* item = _itemView.get()) item->Show(message, std::move(doneCallback));
}

void SimpleToastMessageView::SetFont(const std::shared_ptr<engine::Font>& fontAsset,
                                     const std::shared_ptr<engine::Material>& fontMaterial) {
    if (SimpleToastMessageItemView* item = _itemView.get()) item->SetFont(fontAsset, fontMaterial);
}

}  // namespace Velmora::Util::STM
