#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Velmora::Util {

// The date and time texts of a culture: separators, AM/PM designators,
// month and day names, the two-digit-year window and the patterns of the
// one-letter standard formats. Two cultures are known: the invariant culture
// and "en-US".
class DateTimeFormatInfo {
public:
    static const DateTimeFormatInfo& InvariantInfo();
    static const DateTimeFormatInfo& EnUS();

    std::string name;
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::string eraName = "A.D.";
    std::string abbreviatedEraName = "AD";
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> abbreviatedMonthNames;
    // Sunday first.
    std::array<std::string, 7> dayNames;
    std::array<std::string, 7> abbreviatedDayNames;
    // A two-digit year yy reads as the latest year not after this one ending in yy.
    int twoDigitYearMax = 2029;

    // The custom pattern of a one-letter standard format ('d', 'D', 'f', 'F',
    // 'g', 'G', 'm'/'M', 's', 't', 'T', 'y'/'Y'); empty for others.
    std::string_view StandardPattern(char format) const;

    std::string shortDatePattern;
    std::string longDatePattern;
    std::string shortTimePattern;
    std::string longTimePattern;
    std::string monthDayPattern;
    std::string yearMonthPattern;
    // Long date with short or long time ('f', 'F'), short date with short or long time ('g', 'G').
    std::string fullShortPattern;
    std::string fullLongPattern;
    std::string generalShortPattern;
    std::string generalLongPattern;
};

}  // namespace Velmora::Util
