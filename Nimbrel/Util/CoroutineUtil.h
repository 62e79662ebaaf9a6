/*
 * Declares the waits a routine can yield on, as static methods with no shared settings. Choosing
 * one means choosing a clock, then whether a predicate is combined with the time. All the timed
 * forms with a predicate go through the private jobs at the end, so a new combination needs only a
 * thin public method.
 */
#pragma once

#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/YieldInstructions.h"

namespace Velmora::Util {

// Wait objects for routines. Each call returns a fresh routine; yielded from a
// routine it is advanced once at once and then once per frame. Every wait tests
// its end condition on its first step too.
class CoroutineUtil {
public:
    using Predicate = std::function<bool()>;

    // Both return a reference to one shared constant object, which the caller does not own.
    static const engine::WaitForEndOfFrame& WaitForEndOfFrame();
    static const engine::WaitForFixedUpdate& WaitForFixedUpdate();

    static engine::Routine WaitForSeconds(double sec);
    static engine::Routine WaitForSecondsUnscaled(double sec);
    static engine::Routine WaitForSecondsRealtime(double sec);
    static engine::Routine WaitUntil(Predicate predicate);
    static engine::Routine WaitWhile(Predicate predicate);

    // Or ends on whichever comes first, And needs both at once; Until waits for the predicate to
    // give true, While for it to give false.
    static engine::Routine WaitForSecondsOrUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsAndUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsOrWhile(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsAndWhile(double sec, Predicate predicate);

    static engine::Routine WaitForSecondsUnscaledOrUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsUnscaledAndUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsUnscaledOrWhile(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsUnscaledAndWhile(double sec, Predicate predicate);

    static engine::Routine WaitForSecondsRealtimeOrUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsRealtimeAndUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsRealtimeOrWhile(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsRealtimeAndWhile(double sec, Predicate predicate);

private:
    // One job per clock; isOr and isUntil select among the four combinations above.
    static engine::Routine WaitForSeconds_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil);
    static engine::Routine WaitForUnscaled_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil);
    static engine::Routine WaitForRealtime_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil);
};

}  // namespace Velmora::Util
