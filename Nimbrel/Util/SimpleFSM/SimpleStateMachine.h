#pragma once

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Velmora::Util::SimpleFSM {

namespace detail {
// The text of a state key for messages.
template <class TKey>
std::string KeyText(const TKey& key) {
    if constexpr (std::is_convertible_v<const TKey&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (engine::ReflectedEnum<TKey>) {
        return engine::EnumName(key);
    } else if constexpr (std::is_enum_v<TKey>) {
        return std::to_string(static_cast<std::int64_t>(key));
    } else if constexpr (std::is_arithmetic_v<TKey>) {
        return std::to_string(key);
    } else {
        std::ostringstream out;
        out << key;
        return out.str();
    }
}
}  // namespace detail

// One state of a SimpleStateMachine. A concrete state gives its key and
// overrides the underscore hooks; it may run routines on the owner's scene
// component (held weakly) and ask its machine to switch without holding it.
// The routines a state starts are stopped when it is released or destroyed.
template <class TKey>
class SimpleState {
public:
    using ChangeStateCallback = std::function<void(const TKey& key, const std::any& param)>;

    SimpleState() = default;
    SimpleState(const SimpleState&) = delete;
    SimpleState& operator=(const SimpleState&) = delete;
    virtual ~SimpleState() { StopOwnRoutines(); }

    virtual TKey StateKey() const = 0;

    void Init(engine::Ref<engine::Behaviour> coroutineOwner, ChangeStateCallback onChangeState,
              const std::any& initParam = {}) {
        Release();
        _coroutineOwner = std::move(coroutineOwner);
        _onChangeState = std::move(onChangeState);
        _Init(initParam);
    }
    void Release() {
        StopOwnRoutines();
        _coroutineOwner.Reset();
        _onChangeState = nullptr;
        _Release();
    }
    void Start(const TKey& preStateKey, const std::any& startParam) { _Start(preStateKey, startParam); }
    void Finish(const TKey& nextStateKey) { _Finish(nextStateKey); }
    void Update() { _Update(); }

protected:
    virtual void _Init(const std::any& /*initParam*/) {}
    virtual void _Release() {}
    virtual void _Start(const TKey& /*preStateKey*/, const std::any& /*startParam*/) {}
    virtual void _Finish(const TKey& /*nextStateKey*/) {}
    virtual void _Update() {}

    engine::Coroutine StartCoroutine(engine::Routine routine) {
        engine::Behaviour* owner = _coroutineOwner.get();
        if (owner == nullptr) {
            engine::Debug::LogError("[SimpleFSM.SimpleState.StartCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다.");
            return engine::Coroutine{};
        }
        return Track(owner->StartCoroutine(std::move(routine)));
    }
    // Stops the routine in `handle` and starts `routine` (none when empty) in its place.
    void SwapCoroutine(engine::Coroutine& handle, engine::Routine routine) {
        engine::Behaviour* owner = _coroutineOwner.get();
        if (owner == nullptr) {
            engine::Debug::LogError("[SimpleFSM.SimpleState.SwapCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다.");
            return;
        }
        if (handle) owner->StopCoroutine(handle);
        handle = routine.Valid() ? Track(owner->StartCoroutine(std::move(routine))) : engine::Coroutine{};
    }
    void StopCoroutine(const engine::Coroutine& handle) {
        if (engine::Behaviour* owner = _coroutineOwner.get(); handle && owner != nullptr) owner->StopCoroutine(handle);
    }
    void ReleaseCoroutine(engine::Coroutine& handle) {
        if (handle) {
            if (engine::Behaviour* owner = _coroutineOwner.get()) owner->StopCoroutine(handle);
        }
        handle = engine::Coroutine{};
    }
    void ChangeState(const TKey& key, const std::any& param = {}) {
        if (_onChangeState) _onChangeState(key, param);
    }

    const engine::Ref<engine::Behaviour>& CoroutineOwner() const { return _coroutineOwner; }

private:
    engine::Coroutine Track(engine::Coroutine handle) {
        std::erase_if(_routines, [](const engine::Coroutine& c) { return !c.IsRunning(); });
        if (handle) _routines.push_back(handle);
        return handle;
    }
    void StopOwnRoutines() {
        std::vector<engine::Coroutine> routines;
        routines.swap(_routines);
        engine::Behaviour* owner = _coroutineOwner.get();
        if (owner == nullptr) return;
        for (const engine::Coroutine& c : routines) {
            if (c.IsRunning()) owner->StopCoroutine(c);
        }
    }

    engine::Ref<engine::Behaviour> _coroutineOwner;
    ChangeStateCallback _onChangeState;
    std::vector<engine::Coroutine> _routines;
};

// A keyed state machine over a caller-built map of states (walked in the
// order the states were added). Switching runs the current state's Finish
// with the next key, then the next state's Start with the previous key;
// switching to the current state runs both on the same state. A switch asked
// for from inside a Finish is refused: it would finish the same state again
// without end. The machine is initialised once Init adopted a map.
template <class TKey>
class SimpleStateMachine {
public:
    using State = SimpleState<TKey>;
    using StateSet = engine::OrderedMap<TKey, std::shared_ptr<State>>;

    SimpleStateMachine() = default;
    SimpleStateMachine(const SimpleStateMachine&) = delete;
    SimpleStateMachine& operator=(const SimpleStateMachine&) = delete;
    // States still adopted are released, so none keeps a callback into a dead machine.
    virtual ~SimpleStateMachine() { SimpleStateMachine::Release(); }

    bool IsInited() const { return _isInited; }
    virtual State* CurrentState() const { return _currentState.get(); }
    virtual TKey CurrentStateKey() const { return _currentState ? _currentState->StateKey() : TKey{}; }

    virtual void Init(std::shared_ptr<StateSet> stateSet, engine::Ref<engine::Behaviour> coroutineOwner,
                      const std::any& initParam = {}) {
        Release();
        if (!stateSet) {
            engine::Debug::LogError("[SimpleFSM.SimpleStateMachine.Init] 사용할 상태가 하나도 없습니다.");
            return;
        }
        if (!coroutineOwner) {
            engine::Debug::LogError(
                "[SimpleFSM.SimpleStateMachine.Init] coroutineOwner 가 없습니다. 상태 내부에서 코루틴을 사용하지 못할 수 "
                "있습니다.");
            return;
        }
        _stateSet = std::move(stateSet);
        _coroutineOwner = coroutineOwner;
        _isInited = true;
        for (auto& [key, state] : *_stateSet) {
            if (state) state->Init(coroutineOwner, [this](const TKey& k, const std::any& p) { ChangeState(k, p); },
                                   initParam);
        }
    }

    virtual void Update() {
        if (_currentState) _currentState->Update();
    }

    virtual void Release() {
        _isInited = false;
        _currentState.reset();
        _coroutineOwner.Reset();
        if (!_stateSet) return;
        std::shared_ptr<StateSet> states = std::move(_stateSet);
        _stateSet.reset();
        for (auto& [key, state] : *states) {
            if (state) state->Release();
        }
        states->clear();
    }

    virtual void ChangeState(const TKey& key, const std::any& param = {}) {
        if (!_stateSet) {
            engine::Debug::LogError("[SimpleFSM.SimpleStateMachine.ChangeState] 사용할 상태가 하나도 없습니다.");
            return;
        }
        if (_finishing) {
            engine::Debug::LogError(
                "[SimpleFSM.SimpleStateMachine.ChangeState] 상태를 끝내는 중에는 상태를 바꿀 수 없습니다. 변경할 상태: " +
                detail::KeyText(key));
            return;
        }
        auto it = _stateSet->find(key);
        if (it == _stateSet->end()) {
            engine::Debug::LogError(
                "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태를 찾을 수 없습니다. 변경할 상태: " +
                detail::KeyText(key));
            return;
        }
        std::shared_ptr<State> next = it->second;
        if (!next) {
            engine::Debug::LogError(
                "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태가 정상이 아닙니다. 변경할 상태: " +
                detail::KeyText(key));
            return;
        }
        const TKey previousKey = _currentState ? _currentState->StateKey() : TKey{};
        if (std::shared_ptr<State> current = _currentState) {
            const std::shared_ptr<StateSet> adopted = _stateSet;
            _finishing = true;
            try {
                current->Finish(next->StateKey());
            } catch (...) {
                _finishing = false;
                throw;
            }
            _finishing = false;
            // Released (or given other states) from inside Finish: nothing to switch to.
            if (_stateSet != adopted) return;
        }
        _currentState = next;
        next->Start(previousKey, param);
    }

private:
    bool _isInited = false;
    bool _finishing = false;
    engine::Ref<engine::Behaviour> _coroutineOwner;
    std::shared_ptr<StateSet> _stateSet;
    std::shared_ptr<State> _currentState;
};

}  // namespace Velmora::Util::SimpleFSM
