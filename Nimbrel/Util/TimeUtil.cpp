/*
 * Parses date-times, logging failures through a shared printer, and turns a remaining time into a
 * short text whose units depend on its length.
 */
#include "Nimbrel/Util/TimeUtil.h"

#include <cstdint>

#include "Nimbrel/Util/DateTimePattern.h"
#include "Nimbrel/Util/LogPrinter/LogClassPrinter.h"

namespace Velmora::Util {

namespace {

// Pads but never cuts: 5 becomes "05" and 125 stays "125".
std::string TwoDigits(std::int64_t value) {
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

LogClassPrinter& TimeUtil::_printer() {
    static LogClassPrinter printer("TimeUtil", "#FF0000");
    return printer;
}

DateTime TimeUtil::ParseDateTime(std::string_view dateTimeText, std::string_view dateFormat) {
    DateTime value;
    if (!DateTimePattern::TryParseExact(dateTimeText, dateFormat, DateTimeFormatInfo::InvariantInfo(),
                                        DateTimeStyles::None, value)) {
        _printer().Error("ParseDateTime", std::string(dateTimeText) + "를 파싱할 수 없습니다.");
        return DateTime::MinValue();
    }
    return value;
}

std::string TimeUtil::GetRemainTimeText_mmss(const TimeSpan& inTimeSpan) {
    // Tests ticks, not whole seconds, so 0.4 seconds left still reads "00:00" rather than the
    // ended text.
    if (inTimeSpan.Ticks() <= 0) return GetEndedText();
    const std::int64_t s = inTimeSpan.WholeSeconds();
    return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}

std::string TimeUtil::GetRemainTimeText(const TimeSpan& inTimeSpan) {
    const std::int64_t d = inTimeSpan.Days();
    const int h = inTimeSpan.Hours();
    // Smaller units are dropped: 1 day and 30 minutes reads "1d 0h". Negative spans have no
    // positive component and fall through to the ended text.
    if (d > 0) return std::to_string(d) + "d " + std::to_string(h) + "h";
    if (h > 0) return std::to_string(h) + "h " + std::to_string(inTimeSpan.Minutes()) + "m";
    return GetRemainTimeText_mmss(inTimeSpan);
}

std::string TimeUtil::GetEndedText() { return "Ended"; }

}  // namespace Velmora::Util
