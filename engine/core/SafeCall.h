#pragma once

#include <exception>

#include "engine/core/Debug.h"

namespace engine {

// Runs a callback into game code; an exception is logged and goes no further.
template <class F>
void SafeCall(F&& f) {
    try {
        f();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace engine
