// libFuzzer target: the kit's date-time pattern reader. The input's first
// line is the pattern, the rest the text. A text read in a culture must be a
// valid date-time, read alike twice, and written and read back in the fixed
// format to the same second.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Nimbrel/Util/DateTime.h"
#include "Nimbrel/Util/DateTimePattern.h"
#include "Nimbrel/Util/Extensions/StringExtensions.h"
#include "Nimbrel/Util/TimeUtil.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Velmora::Util;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    // A fixed "today" for patterns without a date.
    DateTime::SetUtcClock([] { return std::int64_t{638400474000000000}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern = newline == std::string_view::npos ? TimeUtil::DEFAULT_DATE_FORMAT : input.substr(0, newline);
    const std::string_view text = newline == std::string_view::npos ? input : input.substr(newline + 1);
    const auto styles = static_cast<DateTimeStyles>(data[0] & 15u);
    const DateTimeFormatInfo& info = (data[0] & 16u) ? DateTimeFormatInfo::EnUS() : DateTimeFormatInfo::InvariantInfo();

    DateTime first;
    DateTime second;
    const bool ok = DateTimePattern::TryParseExact(text, pattern, info, styles, first);
    FUZZ_CHECK(DateTimePattern::TryParseExact(text, pattern, info, styles, second) == ok);
    if (ok) {
        FUZZ_CHECK(first == second);
        FUZZ_CHECK(first.Ticks() >= 0 && first.Ticks() <= DateTime::MaxTicks);
        const std::string fixed = StringExtensions::DateTimeToString(first);
        FUZZ_CHECK(fixed.size() == 19);
        const DateTime back = StringExtensions::ToDateTime(fixed, StringExtensions::DefaultFormatForDateTime);
        FUZZ_CHECK(back.Ticks() == first.Ticks() - first.Ticks() % DateTime::TicksPerSecond);
        std::string written;
        // Whatever pattern read a text can be written.
        FUZZ_CHECK(DateTimePattern::TryFormat(first, pattern, info, written));
    }
    TimeUtil::ParseDateTime(text);
    return 0;
}
