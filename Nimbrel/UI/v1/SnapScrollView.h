#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Velmora::UI {

// A horizontal pager: after the user lets go the content glides to the nearest
// item, which becomes the current one, centred in the viewport. Items are
// equally wide and laid out by a horizontal layout on the content. Init once,
// then ResetItemNormals whenever the items change.
//
// Content no wider than the viewport cannot scroll: every item sits at 0 and
// snaps and jumps change only the current item. Items are listed up to the end
// of the scroll, never past it. A drag that begins while the
// view is unlocked always ends (and snaps), even if DragLock was set meanwhile.
class SnapScrollView : public engine::ScrollRect {
    ENGINE_CLASS(SnapScrollView, engine::ScrollRect)
public:
    static constexpr float kGoItemSeconds = 0.25f;

    ~SnapScrollView() override;

    void Init();
    // Recomputes the normalised scroll position of every item.
    void ResetItemNormals();
    // Moves to an item (ignored for an index out of range or before ResetItemNormals).
    void GoItemPos(int itemIndex, bool immediate);

    bool IsInited() const { return _isInited; }
    int ItemIndex() const { return _itemIndex; }
    int TotalItemCount() const { return static_cast<int>(_itemNormlas.size()); }
    const std::vector<float>& ItemNormals() const { return _itemNormlas; }
    bool DragLock() const { return _dragLock; }
    void SetDragLock(bool value) { _dragLock = value; }
    bool IsSnapping() const { return _coSnap.IsRunning(); }
    bool IsMovingToItem() const { return _coGoItemPos.IsRunning(); }

    engine::Event<>& OnBeginScrollEvent() { return _onBeginScrollEvent; }
    engine::Event<>& OnEndedScrollEvent() { return _onEndedScrollEvent; }
    engine::Event<int>& OnChangeItemIndexEvent() { return _onChangeItemIndexEvent; }

    // Scene-set values.
    void SetLayout(engine::HorizontalLayoutGroup* layout) { HLG_Contents = engine::Ref<engine::HorizontalLayoutGroup>(layout); }
    void SetItemTemplate(engine::RectTransform* item) { RTF_Item = engine::Ref<engine::RectTransform>(item); }
    void SetCurve(engine::AnimationCurve curve) { _curve = std::move(curve); }
    void SetSnapLimitVelocity(float value) { _snapLimitVelocity = value; }
    void SetSnapLimitDuration(float value) { _snapLimitDuration = value; }
    void SetSnapThreshold(float value) { _snapThreshold = value; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDestroy() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void OnScrollValueChanged(engine::Vector2 value);
    void StartSnap();
    void StopSnap();
    void StopGoItemPos();
    void SetItemIndex(int index);
    int NearestItem(float position) const;
    // Whether the content is wider than the viewport.
    bool CanScroll() const;
    engine::Routine Co_Snap();
    engine::Routine Co_GoItemPos(int itemIndex);

    engine::Ref<engine::HorizontalLayoutGroup> HLG_Contents;
    engine::Ref<engine::RectTransform> RTF_Item;
    engine::AnimationCurve _curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _snapLimitVelocity = 0.0f;
    float _snapLimitDuration = 0.0f;
    float _snapThreshold = 10.0f;
    float _itemWidth = 0.0f;
    float _spacing = 0.0f;
    float _padding = 0.0f;
    std::vector<float> _itemNormlas;
    bool _hasItemNormals = false;
    bool _isOnDrag = false;
    // A drag accepted by OnBeginDrag that has not ended yet.
    bool _isUserDrag = false;
    // A drag began and its snap has not ended yet: the end event is still owed.
    bool _endOwed = false;
    engine::Coroutine _coSnap;
    engine::Coroutine _coGoItemPos;

    bool _isInited = false;
    int _itemIndex = 0;
    bool _dragLock = false;
    bool _scrollable = false;
    engine::Event<> _onBeginScrollEvent;
    engine::Event<> _onEndedScrollEvent;
    engine::Event<int> _onChangeItemIndexEvent;
    engine::Event<engine::Vector2>::Token _valueToken = 0;
};

}  // namespace Velmora::UI
