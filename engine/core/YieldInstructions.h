#pragma once

#include <functional>
#include <utility>

namespace engine {

// What a routine may yield besides nullptr (next frame), a started routine's
// handle (wait for it to end) and another Routine (run it nested).

// Resumes once `seconds` of scaled game time have passed.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};

// Resumes once `seconds` of real time have passed.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};

// Resumes at the end of the frame, after rendering.
struct WaitForEndOfFrame {};

// Resumes after the next fixed step.
struct WaitForFixedUpdate {};

// Resumes in the first frame in which the predicate is true (at once if it already is).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// Resumes in the first frame in which the predicate is false (at once if it already is).
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

}  // namespace engine
