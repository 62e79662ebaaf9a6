#pragma once

#include <cstdint>

namespace engine {

// The handle of a started routine. It stays harmless after the routine ends or
// is stopped: ids are never reused, so it cannot name a later routine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::uint64_t id) : id_(id) {}

    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const Coroutine&) const = default;

    // Whether the routine is still running (false for an empty handle).
    bool IsRunning() const;

private:
    std::uint64_t id_ = 0;
};

}  // namespace engine
