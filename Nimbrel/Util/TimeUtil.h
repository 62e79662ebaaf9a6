#pragma once

#include <string>
#include <string_view>

#include "Nimbrel/Util/DateTime.h"
#include "Nimbrel/Util/TimeSpan.h"

namespace Velmora::Util {

class LogClassPrinter;

// Date-time parsing with a logged failure and short countdown texts.
class TimeUtil {
public:
    static constexpr std::string_view DEFAULT_DATE_FORMAT = "yyyy/MM/dd/HH/mm";

    // The text read exactly against the pattern (see DateTimePattern) in the
    // invariant culture; on failure an error is logged and the smallest
    // date-time returned.
    static DateTime ParseDateTime(std::string_view dateTimeText, std::string_view dateFormat = DEFAULT_DATE_FORMAT);

    // "mm:ss" of the whole seconds (minutes not limited to two digits), "Ended" at or below zero.
    static std::string GetRemainTimeText_mmss(const TimeSpan& inTimeSpan);
    // "{d}d {h}h" from a day on, "{h}h {m}m" from an hour on, else GetRemainTimeText_mmss.
    static std::string GetRemainTimeText(const TimeSpan& inTimeSpan);

private:
    static std::string GetEndedText();
    static LogClassPrinter& _printer();
};

}  // namespace Velmora::Util
