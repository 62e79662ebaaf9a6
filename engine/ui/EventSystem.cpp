/*
 * Turns touches and mouse input into calls on UI handlers and keeps track of the selected object.
 * Process is the entry point: it updates the selected object, then serves the touches, or the
 * mouse if there are none and the device has no touch screen. Each pointer is raycast first, and
 * its press and release are handled before hover and drag. What was pressed, dragged or hovered
 * must last between calls, so it lives in the PointerEventData that pointers_ keeps per id.
 * UISystem knows the component from OnEnable until OnDisable or OnDestroy.
 */
#include "engine/ui/EventSystem.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IDropHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/IUpdateSelectedHandler.h"
#include "engine/ui/UISystem.h"

ENGINE_COMPONENT(engine::EventSystem)

namespace engine {

namespace {

// Presses closer together than this count as one multi-click.
constexpr float kMultiClickSeconds = 0.3f;

// Climbs from a and tests each step against all of b's ancestors, so the first match is the
// deepest shared object. An object counts as its own ancestor: for a parent and its child the
// result is the parent. Null means separate trees or a null argument.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (Transform* t1 = a->transform(); t1 != nullptr; t1 = t1->parent()) {
        for (Transform* t2 = b->transform(); t2 != nullptr; t2 = t2->parent()) {
            if (t1 == t2) return t1->gameObject();
        }
    }
    return nullptr;
}

bool ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 >= 100
    // and starts the drag.
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

}  // namespace

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    if (!Engine::HasCurrent()) return nullptr;
    UISystem* ui = Engine::Current().FindSystem<UISystem>();
    return ui != nullptr ? ui->currentEventSystem() : nullptr;
}

void EventSystem::SetCurrent(EventSystem* system) {
    if (!Engine::HasCurrent()) return;
    Engine::Current().GetSystem<UISystem>().SetCurrentEventSystem(system);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    // A handler called below may try to select something itself. That nested call is refused with
    // an error, so the outer change finishes with its own target.
    if (selecting_) {
        Debug::LogError("EventSystem: attempting to select '" + (selected ? selected->name() : std::string("nothing")) +
                        "' while already selecting an object");
        return;
    }
    if (selected == selected_.get()) return;
    selecting_ = true;
    BaseEventData local(this);
    // Handlers get the caller's event data when there is some, for example the press that caused
    // the change.
    BaseEventData& data = pointer != nullptr ? *pointer : local;
    ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Assigned between the two calls: OnDeselect still sees the old selection as current, OnSelect
    // already sees the new one.
    selected_ = Ref<GameObject>(selected);
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, data] : pointers_) {
        // The right and middle buttons share the left one's pointer.
        if (id == kMouseRightId || id == kMouseMiddleId) continue;
        if (data->pointerEnter() != nullptr) return true;
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetPointerData(pointerId);
    return data != nullptr && data->pointerEnter() != nullptr;
}

// Returns null for an id that is not tracked. The data belongs to pointers_, and a finger's entry
// is erased when it lifts, so callers should not keep the result.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

PointerEventData& EventSystem::GetPointer(int id, bool& created) {
    auto it = pointers_.find(id);
    created = it == pointers_.end();
    if (created) {
        auto data = std::make_unique<PointerEventData>(this);
        data->SetPointerId(id);
        it = pointers_.emplace(id, std::move(data)).first;
    }
    // The data sits behind a unique_ptr, so this reference survives later insertions.
    // ProcessMouseEvent relies on that when it holds the left pointer while creating the other
    // two.
    return *it->second;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    if (!Engine::HasCurrent()) return;
    UISystem* ui = Engine::Current().FindSystem<UISystem>();
    if (ui == nullptr) return;
    ui->ForEachRaycaster([&](GraphicRaycaster* r) {
        if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
    });
    // Topmost first, ties in raycaster order: a stable insertion sort (the
    // lists are short, and std::stable_sort takes a buffer from the heap).
    for (std::size_t i = 1; i < results.size(); ++i) {
        // The strict comparison never swaps equal orders: 2, 5a, 5b becomes 5a, 5b, 2.
        for (std::size_t j = i; j > 0 && results[j - 1].drawOrder < results[j].drawOrder; --j) {
            std::swap(results[j - 1], results[j]);
        }
    }
}

RaycastResult EventSystem::FirstRaycast(const PointerEventData& data) const {
    // Shares one scratch list between calls to save allocations; each call overwrites the previous
    // results.
    RaycastAll(data, raycastScratch_);
    for (const RaycastResult& r : raycastScratch_) {
        if (r.isValid()) return r;
    }
    return RaycastResult();
}

void EventSystem::Process() {
    if (!IsActive()) return;
    SendUpdateEventToSelectedObject();
    // Any touch, even one that ends now, takes the whole step, so the mouse is not processed
    // alongside it.
    if (ProcessTouchEvents()) return;
    // A touch screen has no pointer between touches.
    if (!Input::touchSupported()) ProcessMouseEvent();
}

void EventSystem::SendUpdateEventToSelectedObject() {
    GameObject* go = selected_.get();
    if (go == nullptr) return;
    BaseEventData data(this);
    ExecuteEvents::Execute<IUpdateSelectedHandler>(go, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
}

bool EventSystem::ProcessTouchEvents() {
    // A copy: the handlers may feed input.
    touchScratch_ = Input::touches();
    if (touchScratch_.empty()) return false;
    for (const Touch& t : touchScratch_) {
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        bool created = false;
        PointerEventData& data = GetPointer(t.fingerId, created);
        data.Reset();
        // A new pointer has no earlier position. Starting it at the touch makes the delta zero
        // even if the finger is first seen in mid-move.
        if (created) data.SetPosition(t.position);
        // Must come before SetPosition, which overwrites the old position the delta is measured
        // from.
        data.SetDelta(pressed ? Vector2::zero() : t.position - data.position());
        data.SetPosition(t.position);
        data.SetButton(PointerEventData::InputButton::Left);
        data.SetScrollDelta(Vector2::zero());
        // A cancelled touch counts as a release over nothing, so the object under the finger gets
        // no click or drop.
        if (t.phase == TouchPhase::Canceled) {
            data.SetPointerCurrentRaycast(RaycastResult());
        } else {
            data.SetPointerCurrentRaycast(FirstRaycast(data));
        }
        ProcessPress(data, pressed, released, true);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            // The entry lives only as long as the touch; a later touch with the same fingerId
            // starts from fresh data. The data reference is dead after this.
            pointers_.erase(t.fingerId);
        }
    }
    return true;
}

void EventSystem::ProcessMouseEvent() {
    bool created = false;
    PointerEventData& left = GetPointer(kMouseLeftId, created);
    left.Reset();
    const Vector3 mp = Input::mousePosition();
    const Vector2 pos(mp.x, mp.y);
    // Avoids a false jump from the default position the first time the mouse is seen. The test has
    // to stay above the calls for the other buttons, which overwrite created.
    if (created) left.SetPosition(pos);
    left.SetDelta(pos - left.position());
    left.SetPosition(pos);
    left.SetScrollDelta(Input::mouseScrollDelta());
    left.SetButton(PointerEventData::InputButton::Left);
    left.SetPointerCurrentRaycast(FirstRaycast(left));

    PointerEventData& right = GetPointer(kMouseRightId, created);
    PointerEventData& middle = GetPointer(kMouseMiddleId, created);
    // One raycast serves all three buttons: the right and middle ones copy the left one's
    // position, delta and hit, and keep their own press and drag state.
    for (PointerEventData* other : {&right, &middle}) {
        other->Reset();
        other->SetPosition(left.position());
        other->SetDelta(left.delta());
        other->SetScrollDelta(left.scrollDelta());
        other->SetPointerCurrentRaycast(left.pointerCurrentRaycast());
        other->SetPointerEnter(left.pointerEnter());
    }
    right.SetButton(PointerEventData::InputButton::Right);
    middle.SetButton(PointerEventData::InputButton::Middle);

    // A release clears pointerDrag, so the ProcessDrag that follows sends nothing more. Only the
    // left button runs ProcessMove, otherwise hover events would be sent once per button.
    ProcessPress(left, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    ProcessMove(left);
    ProcessDrag(left);
    ProcessPress(right, Input::GetMouseButtonDown(1), Input::GetMouseButtonUp(1), false);
    ProcessDrag(right);
    ProcessPress(middle, Input::GetMouseButtonDown(2), Input::GetMouseButtonUp(2), false);
    ProcessDrag(middle);

    if (!Mathf::Approximately(left.scrollDelta().sqrMagnitude(), 0.0f)) {
        // Reads the hit again from the pointer, because the handlers run above may have destroyed
        // the object.
        GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast().gameObject.get());
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, [&](IScrollHandler& h) { h.OnScroll(left); });
    }
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch) {
    GameObject* currentOverGo = data.pointerCurrentRaycast().gameObject.get();
    if (pressed) {
        data.SetEligibleForClick(true);
        data.SetDelta(Vector2::zero());
        data.SetDragging(false);
        data.SetUseDragThreshold(true);
        data.SetPressPosition(data.position());
        data.SetPointerPressRaycast(data.pointerCurrentRaycast());
        // Runs before the pointer-down handlers, so a handler that selects its object in
        // OnPointerDown does not have that selection cleared again.
        DeselectIfSelectionChanged(currentOverGo, data);
        // A finger arrives and presses at the same moment, so enter is sent here, ahead of
        // pointer-down. The mouse gets its enter events from ProcessMove.
        if (touch && data.pointerEnter() != currentOverGo) HandlePointerExitAndEnter(data, currentOverGo);

        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // The object may have gone in the handler.
        currentOverGo = data.pointerCurrentRaycast().gameObject.get();
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // Without a pointer-down handler the click handler counts as the pressed object, so it
        // still receives pointer-up and can build up a click count.
        if (newPressed == nullptr) newPressed = newClick;
        const float time = Time::unscaledTime();
        if (newPressed != nullptr && newPressed == data.lastPress()) {
            const float diff = time - data.clickTime();
            // A second press on the same object 0.2 s after the first raises the count from 1 to
            // 2; after 0.5 s, or exactly 0.3 s, it starts again at 1.
            data.SetClickCount(diff < kMultiClickSeconds ? data.clickCount() + 1 : 1);
        } else {
            data.SetClickCount(1);
        }
        data.SetPointerPress(newPressed);
        data.SetRawPointerPress(currentOverGo);
        data.SetPointerClick(newClick);
        data.SetClickTime(time);
        // Only remembers a possible drag. ProcessDrag begins it once the pointer has moved far
        // enough, and the handler called below may still turn the threshold off.
        data.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
        if (GameObject* drag = data.pointerDrag()) {
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
        }
    }
    if (released) ReleasePointer(data, data.pointerCurrentRaycast().gameObject.get(), touch);
}

// Ends a press in a fixed order: pointer-up, then click or drop, then end-drag, then hover. The
// press and drag fields are cleared only after the handlers that may read them have run.
void EventSystem::ReleasePointer(PointerEventData& data, GameObject* currentOverGo, bool touch) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // A click needs the release to resolve to the same handler as the press, so sliding off a
    // button cancels it. If one object is both pressed and dragged it stays eligible, and a
    // release over it sends a click instead of a drop.
    if (data.pointerClick() != nullptr && data.pointerClick() == clickHandler && data.eligibleForClick()) {
        ExecuteEvents::Execute<IPointerClickHandler>(data.pointerClick(),
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag() != nullptr && data.dragging()) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.SetEligibleForClick(false);
    data.SetPointerPress(nullptr);
    data.SetRawPointerPress(nullptr);
    data.SetPointerClick(nullptr);
    // Comes after the drop, so OnDrop can still read the dragged object and sees the drag as
    // running.
    if (data.pointerDrag() != nullptr && data.dragging()) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.SetDragging(false);
    data.SetPointerDrag(nullptr);
    if (touch) {
        // A lifted finger leaves whatever it was over.
        HandlePointerExitAndEnter(data, nullptr);
    } else if (currentOverGo != data.pointerEnter()) {
        // Going through null first sends exit to everything hovered, then enter to the whole new
        // chain, shared parents included.
        HandlePointerExitAndEnter(data, nullptr);
        HandlePointerExitAndEnter(data, currentOverGo);
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast().gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    // Needs movement in this step, so holding a drag still sends no OnDrag.
    if (!data.IsPointerMoving() || data.pointerDrag() == nullptr) return;
    // Measured from the press position, not the last one, so slow movement adds up until it
    // reaches the threshold.
    if (!data.dragging() && ShouldStartDrag(data.pressPosition(), data.position(),
                                            static_cast<float>(pixelDragThreshold_), data.useDragThreshold())) {
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.SetDragging(true);
    }
    if (!data.dragging()) return;
    // A drag of another object takes the press over: no click.
    if (data.pointerPress() != data.pointerDrag()) {
        // The pressed object gets its pointer-up now, because clearing pointerPress means
        // ReleasePointer will not find it. A button inside a dragged list is released this way as
        // soon as the list starts to move.
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.SetEligibleForClick(false);
        data.SetPointerPress(nullptr);
        data.SetRawPointerPress(nullptr);
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    auto& hovered = data.hovered();
    if (newEnterTarget == nullptr || data.pointerEnter() == nullptr) {
        // Iterates over a copy, since an exit handler may lead to a change of the hovered list.
        std::vector<Ref<GameObject>> leaving = hovered;
        for (const Ref<GameObject>& h : leaving) {
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
        hovered.clear();
        if (newEnterTarget == nullptr) {
            data.SetPointerEnter(nullptr);
            return;
        }
    }
    // Still over the same object, so nothing is sent. This is the usual result while a pointer
    // rests.
    if (data.pointerEnter() == newEnterTarget && newEnterTarget != nullptr) return;
    // Objects from the common root upwards contain both targets and get no events. Moving from
    // Panel/A to Panel/B exits A and enters B, while Panel stays hovered.
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter(), newEnterTarget);
    if (GameObject* old = data.pointerEnter()) {
        for (Transform* t = old->transform(); t != nullptr; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (commonRoot != nullptr && go == commonRoot) break;
            ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
            // Also drops references to objects that no longer exist.
            std::erase_if(hovered, [go](const Ref<GameObject>& h) { return h.get() == go || !h; });
        }
    }
    // Set before the enter handlers run, so they see the new target as current.
    data.SetPointerEnter(newEnterTarget);
    // The target cannot be null here, as the null case returned above. With no common root the
    // walk goes all the way up, from child to parent.
    for (Transform* t = newEnterTarget->transform(); t != nullptr && t->gameObject() != commonRoot; t = t->parent()) {
        GameObject* go = t->gameObject();
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        hovered.emplace_back(go);
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    // Only clears the selection. Pressing inside the selected object keeps it, because the lookup
    // resolves to the same handler.
    if (selectHandler != selected_.get()) SetSelectedGameObject(nullptr, &data);
}

void EventSystem::ClearPointers() {
    // Running drags get their end-drag and hovered objects their exit, so no handler is left
    // waiting for an event that will not come. No click, drop or pointer-up is sent.
    for (auto& [id, data] : pointers_) {
        if (data->pointerDrag() != nullptr && data->dragging()) {
            PointerEventData& d = *data;
            ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        }
        HandlePointerExitAndEnter(*data, nullptr);
    }
    pointers_.clear();
}

void EventSystem::Awake() {}

void EventSystem::OnEnable() {
    if (!registered_) {
        Engine::Current().GetSystem<UISystem>().AddEventSystem(this);
        registered_ = true;
    }
}

void EventSystem::OnDisable() {
    ClearPointers();
    // Skipped while a selection is in progress, as the nested call would only log an error. It
    // runs before the removal below, so the deselect handlers still find this system registered.
    if (selected_ && !selecting_) SetSelectedGameObject(nullptr);
    if (registered_) {
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveEventSystem(this);
        registered_ = false;
    }
}

void EventSystem::OnDestroy() {
    // Drops the pointers without calling any handler, unlike ClearPointers.
    pointers_.clear();
    if (registered_) {
        if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->RemoveEventSystem(this);
        registered_ = false;
    }
}

void EventSystem::Start() {
    // Goes through the normal selection path, so the first object receives OnSelect.
    if (GameObject* first = firstSelected_.get()) SetSelectedGameObject(first);
}

void EventSystem::VisitOwnFields(FieldVisitor& v) {
    Field(v, "firstSelectedGameObject", firstSelected_);
    Field(v, "pixelDragThreshold", pixelDragThreshold_);
}

}  // namespace engine
