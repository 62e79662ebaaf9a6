/*
 * Converts between calendar parts and the single tick count a DateTime holds, leaving calendar
 * rules such as leap years to the date library. Both directions go through a day number counted
 * from 0001-01-01. The current time comes from a replaceable clock function, or from the system
 * clock when none is set.
 */
#include "Nimbrel/Util/DateTime.h"

#include <chrono>
#include <utility>

#include <date/date.h>

namespace Velmora::Util {

namespace {

constexpr date::sys_days kEpoch = date::sys_days(date::year{1} / date::January / 1);

std::function<std::int64_t()>& UtcClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

// The division drops the time of day. Ticks are never negative, as the constructor clamps them, so
// it rounds down.
date::year_month_day CivilDate(std::int64_t ticks) {
    return date::year_month_day(kEpoch + date::days(ticks / DateTime::TicksPerDay));
}

}  // namespace

bool DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks,
                         DateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    if (fractionTicks < 0 || fractionTicks >= TicksPerSecond) return false;
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    // The range checks above let through days such as 30 February; this rejects them.
    if (!ymd.ok()) return false;
    const std::int64_t days = (date::sys_days(ymd) - kEpoch).count();
    // For example, 0001-01-02 01:00:00 is 1 * 864000000000 + 1 * 36000000000 = 900000000000 ticks.
    out = DateTime(days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
                   fractionTicks);
    return true;
}

int DateTime::Year() const { return static_cast<int>(CivilDate(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).day())); }

int DateTime::DayOfWeek() const {
    // Day 0, 0001-01-01, is a Monday and gives 1.
    return static_cast<int>(date::weekday(kEpoch + date::days(ticks_ / TicksPerDay)).c_encoding());
}

DateTime DateTime::UtcNow() {
    if (UtcClock()) return DateTime(UtcClock()());
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
    const auto sinceUnixEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    // The system clock counts from 1970, so the 719162 days before that are added.
    const std::int64_t unixEpochTicks = (date::sys_days(date::year{1970} / date::January / 1) - kEpoch).count() * TicksPerDay;
    return DateTime(unixEpochTicks + sinceUnixEpoch.count());
}

void DateTime::SetUtcClock(std::function<std::int64_t()> clock) { UtcClock() = std::move(clock); }

}  // namespace Velmora::Util
