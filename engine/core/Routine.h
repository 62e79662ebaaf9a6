#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Coroutine.h"
#include "engine/core/YieldInstructions.h"

namespace engine {

class YieldValue;

// A step-wise routine written as a C++20 coroutine, with the semantics of an
// enumerator: created suspended, MoveNext() runs to the next co_yield and says
// whether there are more steps, Current() is what was yielded.
//
//   Routine Blink(Ref<GameObject> go) {
//       co_yield WaitForSeconds(0.5f);
//       ...
//   }
//
// Take parameters by value: a routine outlives the call that created it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Runs to the next yield. Returns false once the routine has ended. An
    // exception escaping the routine ends it and is rethrown here.
    bool MoveNext();
    const YieldValue& Current() const;
    YieldValue& CurrentMutable();
    // Routines cannot restart: always throws std::logic_error.
    [[noreturn]] void Reset();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const;

    // A routine that calls `step` once per MoveNext while it returns true.
    static Routine FromFunction(std::function<bool()> step);

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_ = nullptr;
};

// The value of a co_yield.
class YieldValue {
public:
    using Variant = std::variant<std::nullptr_t, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                                 WaitForFixedUpdate, WaitUntil, WaitWhile, Coroutine, Routine>;

    YieldValue() : value(nullptr) {}

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&value);
    }
    template <class T>
    T* As() {
        return std::get_if<T>(&value);
    }

    Variant value;
};

struct Routine::promise_type {
    YieldValue current;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t) {
        current.value = nullptr;
        return {};
    }
    template <class T>
        requires(!std::is_lvalue_reference_v<T> || !std::is_same_v<std::remove_cvref_t<T>, Routine>) &&
                std::is_constructible_v<YieldValue::Variant, T&&>
    std::suspend_always yield_value(T&& v) {
        current.value = std::forward<T>(v);
        return {};
    }
};

}  // namespace engine
