/*
 * Turns a slow release, or scrolling that has slowed down, into a glide to the nearest item. Init
 * measures item width, padding and spacing and subscribes to value changes; ResetItemNormals then
 * turns those sizes into a list of scroll positions, which snaps and jumps read. One coroutine
 * runs snaps and another runs animated jumps, and a new left-button drag or an accepted jump stops
 * both. While either runs, or a drag is on, value changes are ignored.
 */
#include "Nimbrel/UI/v1/SnapScrollView.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"

ENGINE_COMPONENT(Velmora::UI::SnapScrollView)

namespace Velmora::UI {

namespace {
// Closer than this (in pixels of scroll) counts as standing on an item.
constexpr float kOnItemPixels = 0.01f;

void LogNoItems(const std::string& why) {
    engine::Debug::LogError("[SnapScrollView.ResetItemNormals] " + why + ": no items");
}
}  // namespace

SnapScrollView::~SnapScrollView() = default;

// Covers the scene-set values only; the measured ones are rebuilt by Init and ResetItemNormals.
void SnapScrollView::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "HLG_Contents", HLG_Contents);
    engine::Field(v, "RTF_Item", RTF_Item);
    engine::Field(v, "_curve", _curve);
    engine::Field(v, "_snapLimitVelocity", _snapLimitVelocity);
    engine::Field(v, "_snapLimitDuration", _snapLimitDuration);
    engine::Field(v, "_snapThreshold", _snapThreshold);
}

void SnapScrollView::OnDestroy() {
    // Token 0 means not subscribed, so a view that never ran Init has nothing to remove.
    if (_valueToken != 0) onValueChanged().Remove(_valueToken);
    _valueToken = 0;
}

void SnapScrollView::Init() {
    _itemWidth = RTF_Item ? RTF_Item->rect().width : 0.0f;
    const engine::RectTransform* view = viewport();
    // The gap on each side that centres one item: a view of 300 with items of 100 gives (300 -
    // 100) * 0.5 = 100.
    _padding = ((view != nullptr ? view->rect().width : 0.0f) - _itemWidth) * 0.5f;
    _spacing = HLG_Contents ? HLG_Contents->spacing() : 0.0f;
    // A repeated Init measures again but must not subscribe again, or the handler would run twice
    // per change.
    if (_valueToken == 0) {
        _valueToken = onValueChanged().Add([this](engine::Vector2 value) { OnScrollValueChanged(value); });
    }
    _isInited = true;
}

void SnapScrollView::ResetItemNormals() {
    _itemNormlas.clear();
    // Set even if an early return leaves the list empty; GoItemPos then rejects every index by its
    // range check.
    _hasItemNormals = true;
    _scrollable = false;
    engine::RectTransform* contentRect = content();
    engine::RectTransform* view = viewport();
    if (contentRect == nullptr) return LogNoItems("no content");
    if (view == nullptr) return LogNoItems("no viewport");
    if (!RTF_Item) return LogNoItems("no item template");

    // The width read next must already reflect items just added or removed, so the layout cannot
    // wait for its usual pass.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(contentRect);
    const float c = contentRect->rect().width;
    const float v = view->rect().width;
    if (c - _padding <= 0.0f) return;
    const float step = _itemWidth + _spacing;
    // The negated test also catches NaN. A step of 0 would keep the loop below from ever
    // advancing.
    if (!_isInited || !(step > 0.0f)) {
        engine::Debug::LogError(
            "[SnapScrollView.ResetItemNormals] item width + spacing is not above 0 (or Init was not called): "
            "the first item only");
        _itemNormlas.push_back(0.0f);
        return;
    }
    // Content no wider than the view: the items are counted, but none can be scrolled to.
    _scrollable = c > v;
    // A position past the end of the scroll (s > C - V) is no item: with spacing
    // narrower than the padding it would be listed after the last one.
    const float last = _scrollable ? (c - v) + kOnItemPixels : INFINITY;
    // With content 780, view 300, padding 100 and step 120, s takes 0, 120, 240, 360 and 480,
    // stored as 0, 0.25, 0.5, 0.75 and 1. The next, 600, is below 680 but past the scroll end of
    // 480, so it is left out.
    for (float s = 0.0f; s < c - _padding && s <= last; s += step) {
        _itemNormlas.push_back(_scrollable ? s / (c - v) : 0.0f);
    }
}

bool SnapScrollView::CanScroll() const { return _scrollable; }

void SnapScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
    if (_dragLock) return;
    if (eventData.button() != engine::PointerEventData::InputButton::Left) return ScrollRect::OnBeginDrag(eventData);
    _endOwed = true;
    _onBeginScrollEvent.Invoke();
    _isOnDrag = true;
    _isUserDrag = true;
    // A glide still running would write positions against the drag, so both are stopped before the
    // base class takes over.
    StopSnap();
    StopGoItemPos();
    ScrollRect::OnBeginDrag(eventData);
}

void SnapScrollView::OnEndDrag(engine::PointerEventData& eventData) {
    if (eventData.button() != engine::PointerEventData::InputButton::Left) return ScrollRect::OnEndDrag(eventData);
    // The lock ignores drags that began under it; one already running ends normally.
    if (_dragLock && !_isUserDrag) return;
    _isOnDrag = false;
    _isUserDrag = false;
    ScrollRect::OnEndDrag(eventData);
    const float vx = velocity().x;
    // A faster release is left to inertia, and OnScrollValueChanged snaps once it has slowed down.
    // The range is half open: with the default of 10, a speed of -10 snaps here and 10 does not.
    if (-_snapThreshold <= vx && vx < _snapThreshold) StartSnap();
}

void SnapScrollView::OnScrollValueChanged(engine::Vector2 /*value*/) {
    if (IsSnapping() || IsMovingToItem() || _isOnDrag) return;
    const float vx = velocity().x;
    // With the default limit of 0, only a complete standstill gets past this line.
    if (!(-_snapLimitVelocity <= vx && vx <= _snapLimitVelocity)) return;
    // Already standing on an item with no drag waiting for its end: nothing to do
    // (a finished snap's own last write lands here).
    if (!_endOwed && !_itemNormlas.empty() && CanScroll()) {
        const float p = horizontalNormalizedPosition();
        const float target = _itemNormlas[static_cast<std::size_t>(NearestItem(p))];
        // Turns the normalised distance into pixels: 0.001 over a hidden width of 480 is 0.48
        // pixels, still off the item.
        const float hidden = content()->rect().width - viewport()->rect().width;
        if (std::fabs(target - p) * hidden <= kOnItemPixels) return;
    }
    StartSnap();
}

// Replaces a running snap, since two at once would both write the scroll position.
void SnapScrollView::StartSnap() {
    StopSnap();
    _coSnap = StartCoroutine(Co_Snap());
}

void SnapScrollView::StopSnap() {
    if (_coSnap.IsRunning()) StopCoroutine(_coSnap);
    _coSnap = engine::Coroutine();
}

void SnapScrollView::StopGoItemPos() {
    if (_coGoItemPos.IsRunning()) StopCoroutine(_coGoItemPos);
    _coGoItemPos = engine::Coroutine();
}

// Gives 0 for an empty list as well, so callers check for emptiness before using the result as an
// index.
int SnapScrollView::NearestItem(float position) const {
    int best = 0;
    float bestDistance = INFINITY;
    for (std::size_t i = 0; i < _itemNormlas.size(); ++i) {
        const float d = std::fabs(_itemNormlas[i] - position);
        if (d < bestDistance) {  // on a tie the lower index stays
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

engine::Routine SnapScrollView::Co_Snap() {
    // Nothing to snap to: the drag still gets its end event.
    if (!_itemNormlas.empty()) {
        const float p = horizontalNormalizedPosition();
        const int index = NearestItem(p);
        const float target = _itemNormlas[static_cast<std::size_t>(index)];
        // The current item changes as the glide starts; Co_GoItemPos changes it only on arrival.
        SetItemIndex(index);
        if (CanScroll()) {
            float timer = 0.0f;
            const float duration = _snapLimitDuration;
            // A duration of 0, the default, skips the loop and its division, and the content lands
            // on the target at once.
            while (timer < duration) {
                SetHorizontalNormalizedPosition(p + (target - p) * _curve.Evaluate(timer / duration));
                co_yield nullptr;
                timer += engine::Time::deltaTime();
            }
            // The loop's last write comes before the timer reaches the duration, so the exact
            // target is set here.
            SetHorizontalNormalizedPosition(target);
            // Leftover inertia would carry the content off the item again.
            StopMovement();
        }
    }
    // Cleared before the event is raised, so a listener that calls GoItemPos does not stop this
    // coroutine from inside itself.
    _coSnap = engine::Coroutine();
    _endOwed = false;
    _onEndedScrollEvent.Invoke();
}

void SnapScrollView::GoItemPos(int itemIndex, bool immediate) {
    if (!_hasItemNormals || itemIndex < 0 || itemIndex >= TotalItemCount()) return;
    StopSnap();
    StopGoItemPos();
    if (immediate) {
        if (CanScroll()) {
            // Borrows the drag flag so that a value change reported during this write does not
            // start a snap.
            _isOnDrag = true;
            SetHorizontalNormalizedPosition(_itemNormlas[static_cast<std::size_t>(itemIndex)]);
            StopMovement();
            _isOnDrag = false;
        }
        SetItemIndex(itemIndex);
        return;
    }
    _coGoItemPos = StartCoroutine(Co_GoItemPos(itemIndex));
}

engine::Routine SnapScrollView::Co_GoItemPos(int itemIndex) {
    if (CanScroll()) {
        const float target = _itemNormlas[static_cast<std::size_t>(itemIndex)];
        // From the current item; from the scroll position when that item is no longer listed.
        const float begin = _itemIndex >= 0 && _itemIndex < TotalItemCount()
                                ? _itemNormlas[static_cast<std::size_t>(_itemIndex)]
                                : horizontalNormalizedPosition();
        float timer = 0.0f;
        while (timer < kGoItemSeconds) {
            // With a linear curve, 0.05 s into the move gives 0.05 / 0.25 = 0.2, a fifth of the
            // way.
            SetHorizontalNormalizedPosition(begin + (target - begin) * _curve.Evaluate(timer / kGoItemSeconds));
            co_yield nullptr;
            timer += engine::Time::deltaTime();
        }
        SetHorizontalNormalizedPosition(target);
        StopMovement();
    }
    _coGoItemPos = engine::Coroutine();
    SetItemIndex(itemIndex);
}

void SnapScrollView::SetItemIndex(int index) {
    // Snapping back to the item already current raises no change event.
    if (index == _itemIndex) return;
    _itemIndex = index;
    _onChangeItemIndexEvent.Invoke(index);
}

}  // namespace Velmora::UI
