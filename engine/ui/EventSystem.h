#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;

// Turns the frame's pointer input into UI events (one per scene; the first
// enabled one is current and is the only one that runs). The UI system calls
// Process right after input each frame.
//
// Touches are handled when there are any (each finger is its own pointer;
// finger ids are taken to be 0 or more); otherwise the mouse (left, right and
// middle buttons share the position), except on a touch screen
// (Input::touchSupported()), where there is no pointer between touches.
// A press sends pointer-down to the first handler up from the topmost hit
// graphic and initialise-potential-drag to the drag handler; moving more
// than pixelDragThreshold() pixels from the press sends begin-drag and then
// drag, and hands the press over: the pressed object gets pointer-up and no
// click. A release on the object that took the press (and did not hand it
// over) clicks it.
class EventSystem : public UIBehaviour {
    ENGINE_CLASS(EventSystem, UIBehaviour)
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    ~EventSystem() override;

    static EventSystem* current();
    static void SetCurrent(EventSystem* system);

    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }
    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = Ref<GameObject>(go); }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old and select to the new object.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);
    bool alreadySelecting() const { return selecting_; }

    // Whether a pointer is over a UI object: the mouse or any finger when no id
    // is given.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // Graphics under the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // One frame of input.
    void Process();
    // The tracked state of a pointer, or nullptr.
    const PointerEventData* GetPointerData(int pointerId) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void VisitOwnFields(FieldVisitor& v);

private:
    PointerEventData& GetPointer(int id, bool& created);
    bool ProcessTouchEvents();
    void ProcessMouseEvent();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch);
    void ReleasePointer(PointerEventData& data, GameObject* currentOverGo, bool touch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    void SendUpdateEventToSelectedObject();
    RaycastResult FirstRaycast(const PointerEventData& data) const;
    void ClearPointers();

    int pixelDragThreshold_ = 10;
    Ref<GameObject> firstSelected_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool registered_ = false;
    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    // Kept between frames, so a steady frame does not allocate.
    mutable std::vector<RaycastResult> raycastScratch_;
    std::vector<Touch> touchScratch_;
};

}  // namespace engine
