/*
 * Drives a coroutine frame that the Routine owns: MoveNext resumes it, and the yielded value is
 * read from its promise.
 */
#include "engine/core/Routine.h"

#include <stdexcept>

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::MoveNext() {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    // Taking the exception out of the promise means it is thrown once; the coroutine has then
    // finished, so later calls return false.
    if (auto e = std::exchange(handle_.promise().exception, nullptr)) std::rethrow_exception(e);
    return !handle_.done();
}

const YieldValue& Routine::Current() const {
    static const YieldValue none;
    return handle_ ? handle_.promise().current : none;
}

YieldValue& Routine::CurrentMutable() {
    static thread_local YieldValue none;
    if (!handle_) {
        // Cleared on each call, so a value written through an earlier reference does not show up
        // here.
        none = YieldValue();
        return none;
    }
    return handle_.promise().current;
}

void Routine::Reset() { throw std::logic_error("Routine: a routine cannot be reset"); }

bool Routine::Done() const { return !handle_ || handle_.done(); }

// `step` is taken by value and so lives in the coroutine frame. An empty function ends the routine
// on the first MoveNext.
Routine Routine::FromFunction(std::function<bool()> step) {
    if (!step) co_return;
    while (step()) co_yield nullptr;
}

}  // namespace engine

