#pragma once

#include <cstdint>
#include <functional>

namespace Velmora::Util {

// A calendar date and time of day (proleptic Gregorian, no time zone) as a
// count of 100-nanosecond ticks since 0001-01-01 00:00:00, the range being
// years 1 to 9999.
class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

    // The smallest date-time, 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    // Ticks outside 0 .. MaxTicks are clamped into it.
    explicit constexpr DateTime(std::int64_t ticks) : ticks_(ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks) {}

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

    // False (and `out` untouched) when a part is out of its range: year 1..9999,
    // month 1..12, a day the month has, hour 0..23, minute and second 0..59,
    // fraction 0..9999999 ticks.
    static bool TryCreate(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks,
                          DateTime& out);

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    int Hour() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    // The ticks past the whole second, 0..9999999.
    std::int64_t FractionTicks() const { return ticks_ % TicksPerSecond; }
    // The same day at midnight.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay); }

    // The current time by the UTC clock, which tests can replace.
    static DateTime UtcNow();
    // Replaces the UTC clock (returns ticks as above); an empty function restores the system clock.
    static void SetUtcClock(std::function<std::int64_t()> clock);

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace Velmora::Util
