/*
 * Declares the root that outside code talks to when it wants a toast. It keeps references to the
 * alignment rect and the item view, set either through SetParts or through the visited fields, and
 * finds its canvas by itself on the first SetSortingOrder.
 */
#pragma once

#include <optional>
#include <string>

#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageItemView.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::Util::STM {

// The toast template's root: places the toast by the settings' offset, sets the
// drawing order of its canvas, and hands messages to the one item view.
class SimpleToastMessageView : public engine::Behaviour {
    ENGINE_CLASS(SimpleToastMessageView, engine::Behaviour)
public:
    void Init(const engine::Vector2& posOffset, const std::shared_ptr<engine::Sprite>& bgSprite,
              const engine::Color& bgColor, const std::shared_ptr<engine::Font>& fontAsset,
              const std::shared_ptr<engine::Material>& fontMaterial);
    void SetSortingOrder(int order);
    void Show(const std::string& message, SimpleToastMessageItemView::Action doneCallback);
    void SetFont(const std::shared_ptr<engine::Font>& fontAsset, const std::shared_ptr<engine::Material>& fontMaterial);

    // Null when no item view has been set, so callers must check.
    SimpleToastMessageItemView* itemView() const { return _itemView.get(); }
    void SetParts(engine::RectTransform* align, SimpleToastMessageItemView* item) {
        _rtfAlign = engine::Ref<engine::RectTransform>(align);
        _itemView = engine::Ref<SimpleToastMessageItemView>(item);
    }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::RectTransform> _rtfAlign;
    engine::Ref<SimpleToastMessageItemView> _itemView;
    // Empty until the first Init that has an alignment rect; afterwards it is the fixed base for
    // every offset.
    std::optional<engine::Vector2> _orgAlignPos;
    engine::Ref<engine::Canvas> _canvas;
    // Separates "not searched yet" from "searched and none found", which a null _canvas alone
    // could not tell.
    bool _canvasLooked = false;
};

}  // namespace Velmora::Util::STM
