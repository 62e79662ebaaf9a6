/*
 * Builds the waits that routines yield on: plain time waits, plain condition waits, and mixes of
 * both. The mixed waits differ only in a clock function and two flags, so the public methods pick
 * the flags, three private methods pick the clock, and one shared coroutine runs the loop. A wait
 * keeps its end time and predicate in its own coroutine frame, so waits running side by side do
 * not affect each other.
 */
#include "Nimbrel/Util/CoroutineUtil.h"

#include <utility>

#include "engine/core/Time.h"

namespace Velmora::Util {

namespace {

using Clock = double (*)();

engine::Routine TimedWait(Clock clock, double sec) {
    // The end time is fixed once, when the body starts to run. With a clock at 10.0 and sec 2.5
    // the loop yields until the clock reads 12.5 or more; a zero or negative sec ends without
    // yielding.
    const double secDone = clock() + sec;
    while (clock() < secDone) co_yield nullptr;
}

// Reads the clock first and calls the predicate only when the time test does
// not already decide.
engine::Routine CombinedWait(Clock clock, double sec, CoroutineUtil::Predicate predicate, bool isOr, bool isUntil) {
    const double secDone = clock() + sec;
    // Calling an empty std::function throws, so a missing predicate turns both the Or and the And
    // form into a plain time wait.
    if (!predicate) {
        while (clock() < secDone) co_yield nullptr;
        co_return;
    }
    for (;;) {
        const bool timeUp = clock() >= secDone;
        bool done;
        // isUntil is the predicate result that counts as met: true for Until, false for While.
        // Started at 10 with sec 2, OrUntil ends at 12 or on an earlier true.
        if (isOr) {
            done = timeUp || (predicate() == isUntil);
        } else {
            // The predicate is not called before the time is up, so a condition that held briefly
            // earlier does not count; it must hold on a step at or after the end time.
            done = timeUp && (predicate() == isUntil);
        }
        if (done) co_return;
        co_yield nullptr;
    }
}

}  // namespace

// The local static is built on the first call and lives until the program exits, so repeated
// yields allocate nothing.
const engine::WaitForEndOfFrame& CoroutineUtil::WaitForEndOfFrame() {
    static const engine::WaitForEndOfFrame instance;
    return instance;
}

const engine::WaitForFixedUpdate& CoroutineUtil::WaitForFixedUpdate() {
    static const engine::WaitForFixedUpdate instance;
    return instance;
}

// Not a coroutine itself: it hands back the routine made by TimedWait. The three time waits differ
// only in the clock they pass.
engine::Routine CoroutineUtil::WaitForSeconds(double sec) { return TimedWait(&engine::Time::timeAsDouble, sec); }

engine::Routine CoroutineUtil::WaitForSecondsUnscaled(double sec) {
    return TimedWait(&engine::Time::unscaledTimeAsDouble, sec);
}

engine::Routine CoroutineUtil::WaitForSecondsRealtime(double sec) {
    return TimedWait(&engine::Time::realtimeSinceStartupAsDouble, sec);
}

// The predicate is taken by value and so lives in the coroutine frame across yields; whatever it
// captures by reference must outlive the wait. An empty predicate ends the wait at once.
engine::Routine CoroutineUtil::WaitUntil(Predicate predicate) {
    if (!predicate) co_return;
    while (!predicate()) co_yield nullptr;
}

engine::Routine CoroutineUtil::WaitWhile(Predicate predicate) {
    if (!predicate) co_return;
    while (predicate()) co_yield nullptr;
}

engine::Routine CoroutineUtil::WaitForSecondsOrUntil(double sec, Predicate predicate) {
    return WaitForSeconds_PredicateJob(sec, std::move(predicate), true, true);
}
engine::Routine CoroutineUtil::WaitForSecondsAndUntil(double sec, Predicate predicate) {
    return WaitForSeconds_PredicateJob(sec, std::move(predicate), false, true);
}
engine::Routine CoroutineUtil::WaitForSecondsOrWhile(double sec, Predicate predicate) {
    return WaitForSeconds_PredicateJob(sec, std::move(predicate), true, false);
}
engine::Routine CoroutineUtil::WaitForSecondsAndWhile(double sec, Predicate predicate) {
    return WaitForSeconds_PredicateJob(sec, std::move(predicate), false, false);
}

engine::Routine CoroutineUtil::WaitForSecondsUnscaledOrUntil(double sec, Predicate predicate) {
    return WaitForUnscaled_PredicateJob(sec, std::move(predicate), true, true);
}
engine::Routine CoroutineUtil::WaitForSecondsUnscaledAndUntil(double sec, Predicate predicate) {
    return WaitForUnscaled_PredicateJob(sec, std::move(predicate), false, true);
}
engine::Routine CoroutineUtil::WaitForSecondsUnscaledOrWhile(double sec, Predicate predicate) {
    return WaitForUnscaled_PredicateJob(sec, std::move(predicate), true, false);
}
engine::Routine CoroutineUtil::WaitForSecondsUnscaledAndWhile(double sec, Predicate predicate) {
    return WaitForUnscaled_PredicateJob(sec, std::move(predicate), false, false);
}

engine::Routine CoroutineUtil::WaitForSecondsRealtimeOrUntil(double sec, Predicate predicate) {
    return WaitForRealtime_PredicateJob(sec, std::move(predicate), true, true);
}
engine::Routine CoroutineUtil::WaitForSecondsRealtimeAndUntil(double sec, Predicate predicate) {
    return WaitForRealtime_PredicateJob(sec, std::move(predicate), false, true);
}
engine::Routine CoroutineUtil::WaitForSecondsRealtimeOrWhile(double sec, Predicate predicate) {
    return WaitForRealtime_PredicateJob(sec, std::move(predicate), true, false);
}
engine::Routine CoroutineUtil::WaitForSecondsRealtimeAndWhile(double sec, Predicate predicate) {
    return WaitForRealtime_PredicateJob(sec, std::move(predicate), false, false);
}

// The clock is passed as a function, not as a reading, because CombinedWait has to read it again
// on each step.
engine::Routine CoroutineUtil::WaitForSeconds_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil) {
    return CombinedWait(&engine::Time::timeAsDouble, sec, std::move(predicate), isOr, isUntil);
}

engine::Routine CoroutineUtil::WaitForUnscaled_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil) {
    return CombinedWait(&engine::Time::unscaledTimeAsDouble, sec, std::move(predicate), isOr, isUntil);
}

engine::Routine CoroutineUtil::WaitForRealtime_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil) {
    return CombinedWait(&engine::Time::realtimeSinceStartupAsDouble, sec, std::move(predicate), isOr, isUntil);
}

}  // namespace Velmora::Util
