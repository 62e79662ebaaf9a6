/*
 * Supplies the names and patterns that date-time parsing and formatting look up. Each culture is
 * one constant object, built on first use: shared English names first, then the culture's own
 * short and long patterns, then the combined patterns joined from those. StandardPattern turns a
 * one-letter format into one of these patterns, which DateTimePattern then splits into fields.
 */
#include "Nimbrel/Util/DateTimeFormatInfo.h"

namespace Velmora::Util {

namespace {

DateTimeFormatInfo English(std::string name) {
    DateTimeFormatInfo info;
    info.name = std::move(name);
    info.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                       "July",    "August",   "September", "October", "November", "December"};
    info.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    info.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    info.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return info;
}

// Must run after the four date and time patterns are set, since it copies their text. For en-US
// the general short pattern becomes "M/d/yyyy h:mm tt".
void CombinePatterns(DateTimeFormatInfo& i) {
    i.fullShortPattern = i.longDatePattern + " " + i.shortTimePattern;
    i.fullLongPattern = i.longDatePattern + " " + i.longTimePattern;
    i.generalShortPattern = i.shortDatePattern + " " + i.shortTimePattern;
    i.generalLongPattern = i.shortDatePattern + " " + i.longTimePattern;
}

}  // namespace

const DateTimeFormatInfo& DateTimeFormatInfo::InvariantInfo() {
    static const DateTimeFormatInfo info = [] {
        DateTimeFormatInfo i = English("");
        i.shortDatePattern = "MM/dd/yyyy";
        i.longDatePattern = "dddd, dd MMMM yyyy";
        i.shortTimePattern = "HH:mm";
        i.longTimePattern = "HH:mm:ss";
        i.monthDayPattern = "MMMM dd";
        i.yearMonthPattern = "yyyy MMMM";
        CombinePatterns(i);
        return i;
    }();
    return info;
}

const DateTimeFormatInfo& DateTimeFormatInfo::EnUS() {
    static const DateTimeFormatInfo info = [] {
        DateTimeFormatInfo i = English("en-US");
        i.shortDatePattern = "M/d/yyyy";
        i.longDatePattern = "dddd, MMMM d, yyyy";
        i.shortTimePattern = "h:mm tt";
        i.longTimePattern = "h:mm:ss tt";
        i.monthDayPattern = "MMMM d";
        i.yearMonthPattern = "MMMM yyyy";
        CombinePatterns(i);
        return i;
    }();
    return info;
}

// The view points into this object or at a literal, so it must not outlive the object or a change
// to its patterns.
std::string_view DateTimeFormatInfo::StandardPattern(char format) const {
    switch (format) {
        case 'd': return shortDatePattern;
        case 'D': return longDatePattern;
        case 't': return shortTimePattern;
        case 'T': return longTimePattern;
        case 'm':
        case 'M': return monthDayPattern;
        case 'y':
        case 'Y': return yearMonthPattern;
        // The quotes keep '-', 'T' and ':' literal, so a culture's time separator does not replace
        // the colon.
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'f': return fullShortPattern;
        case 'F': return fullLongPattern;
        case 'g': return generalShortPattern;
        case 'G': return generalLongPattern;
        // Tokenize takes the empty view as an unknown format and fails.
        default: return {};
    }
}

}  // namespace Velmora::Util
