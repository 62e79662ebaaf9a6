#pragma once

#include <string>
#include <string_view>

#include "Nimbrel/Util/DateTime.h"
#include "Nimbrel/Util/DateTimeFormatInfo.h"

namespace Velmora::Util {

// How strictly a date-time text must follow its pattern (flags, combinable).
enum class DateTimeStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowInnerWhite = 4,
    AllowWhiteSpaces = 7,
    // Without a date in the pattern the date is 0001-01-01 instead of today (by the UTC clock).
    NoCurrentDateDefault = 8,
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(DateTimeStyles styles, DateTimeStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

// Custom date-time patterns read and written exactly:
//   y yy      year of two digits at most / exactly two (read in the culture's window)
//   yyy...    the year in exactly (written: at least) as many digits as letters
//   M MM      month, 1-2 digits / exactly 2;  MMM MMMM  abbreviated / full month name
//   d dd      day, 1-2 / 2 digits;             ddd dddd  abbreviated / full day name
//   H HH      hour 0-23;  h hh  hour 1-12;  m mm  minute;  s ss  second (1-2 / 2 digits)
//   f...      fraction of a second in exactly that many digits (1 to 7)
//   F...      the same, up to that many digits (written without trailing zeros)
//   t tt      first letter / whole AM-PM designator;  g  era ("A.D." or "AD")
//   /  :      the culture's date and time separators
//   'text' "text"  literal text;  \c  the character c;  %c  c alone as a pattern letter
// Any other character stands for itself. A one-character pattern is a
// standard format of the culture (DateTimeFormatInfo::StandardPattern).
// Time-zone letters (z, K) are not supported: such patterns never match.
// Names and designators are matched without regard to letter case.
class DateTimePattern {
public:
    // False (and `out` untouched) when the text does not match the pattern
    // exactly, a value is out of its range or the date does not exist.
    static bool TryParseExact(std::string_view text, std::string_view pattern, const DateTimeFormatInfo& info,
                              DateTimeStyles styles, DateTime& out);
    // False for a pattern that cannot be written (an open quote, a lone '\' or
    // '%', a time-zone letter, more than seven fraction letters).
    static bool TryFormat(const DateTime& value, std::string_view pattern, const DateTimeFormatInfo& info,
                          std::string& out);
};

}  // namespace Velmora::Util
