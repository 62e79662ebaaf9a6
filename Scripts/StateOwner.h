#pragma once

#include "Scripts/StateBase.h"
#include "engine/core/Event.h"

// What a resident or a bot derives from to run its states (T is the owner
// itself): one current state, switched by the owners' rule.
template <class T>
class StateOwner {
public:
    // Before every change of state, with the old and the new state (none:
    // null), so that a change made inside Enter follows it.
    static inline engine::Event<const T&, const StateBase<T>*, const StateBase<T>*> StateChanged;

    StateBase<T>* CurrentState() const { return _currState; }

protected:
    void SetState(StateBase<T>* state) {
        if (state == _currState) return;
        T& owner = static_cast<T&>(*this);
        StateChanged.Invoke(owner, _currState, state);
        SwitchState(_currState, state, &owner);
    }

    StateBase<T>* _currState = nullptr;
};
