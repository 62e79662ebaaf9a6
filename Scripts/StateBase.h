#pragma once

// A state of a resident's or a bot's state machine. States are created once
// with their owner and reused, so they keep their fields between visits.
template <class T>
class StateBase {
public:
    virtual ~StateBase() = default;

    // The state's name, as the round's log tells it.
    virtual const char* Name() const = 0;
    virtual void Enter(T* owner) = 0;
    virtual void Exit() = 0;
    virtual void Update() = 0;

protected:
    T* _owner = nullptr;
};

// The owners' switching rule: switching to the current state does nothing;
// otherwise the old state's Exit, then the new state becomes current and gets Enter.
template <class T>
void SwitchState(StateBase<T>*& current, StateBase<T>* next, T* owner) {
    if (current == next) return;
    if (current != nullptr) current->Exit();
    current = next;
    if (current != nullptr) current->Enter(owner);
}
