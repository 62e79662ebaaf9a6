#pragma once

namespace engine {

class EventSystem;
class GameObject;

// What an event handler is told; a handler may mark it used.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

    EventSystem* currentEventSystem() const { return eventSystem_; }
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* object);

private:
    EventSystem* eventSystem_ = nullptr;
    bool used_ = false;
};

}  // namespace engine
