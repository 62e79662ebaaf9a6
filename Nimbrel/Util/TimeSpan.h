/*
 * A value type that stores a duration as one signed tick count and derives everything else from
 * it. The component getters split the count into days, hours, minutes and seconds, while
 * WholeSeconds, TotalSeconds and TotalDays express the whole span in one unit.
 */
#pragma once

#include <cstdint>

#include "Nimbrel/Util/DateTime.h"

namespace Velmora::Util {

// A signed length of time in 100-nanosecond ticks. Components (Days, Hours,
// Minutes, Seconds) are truncated toward zero, so a negative span has
// negative or zero components.
class TimeSpan {
public:
    constexpr TimeSpan() = default;
    explicit constexpr TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Parts may exceed their usual range or differ in sign, as they are simply summed: 25 hours
    // reads back as Days 1, Hours 1. The sum and its products must fit in 64 bits.
    constexpr TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                       std::int64_t milliseconds = 0)
        : ticks_(days * DateTime::TicksPerDay + hours * DateTime::TicksPerHour + minutes * DateTime::TicksPerMinute +
                 seconds * DateTime::TicksPerSecond + milliseconds * DateTime::TicksPerMillisecond) {}

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromHours(std::int64_t hours) { return TimeSpan(0, hours, 0, 0); }
    static constexpr TimeSpan FromMinutes(std::int64_t minutes) { return TimeSpan(0, 0, minutes, 0); }
    static constexpr TimeSpan FromSeconds(std::int64_t seconds) { return TimeSpan(0, 0, 0, seconds); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr std::int64_t Days() const { return ticks_ / DateTime::TicksPerDay; }
    // The remainder takes the sign of the ticks, so minus 90 minutes gives Hours -1 and Minutes
    // -30.
    constexpr int Hours() const { return static_cast<int>(ticks_ / DateTime::TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / DateTime::TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / DateTime::TicksPerSecond % 60); }
    // The whole seconds of the span, truncated toward zero.
    constexpr std::int64_t WholeSeconds() const { return ticks_ / DateTime::TicksPerSecond; }
    // Converted to double before dividing to keep the fraction: 1.5 seconds gives 1.5 here and 1
    // from WholeSeconds.
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / DateTime::TicksPerSecond; }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / DateTime::TicksPerDay; }

    // Compares ticks_ alone, and the defaulted form supplies == as well.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace Velmora::Util
