/*
 * Checks the conversions between times, texts and digests: remaining-time labels, exact parsing
 * and writing by pattern, and the string helpers. Expected dates are mostly built with At, so a
 * case states its fields rather than a tick count. ParseDateTime and ToDateTime give the smallest
 * DateTime on failure, and a log capture tells which of them reports it. One test replaces the
 * static UTC clock and hands it back at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Util/DateTime.h"
#include "Nimbrel/Util/DateTimePattern.h"
#include "Nimbrel/Util/Extensions/StringExtensions.h"
#include "Nimbrel/Util/TimeSpan.h"
#include "Nimbrel/Util/TimeUtil.h"
#include "support/TestWorld.h"

using namespace Velmora::Util;

namespace {

// Builds a date from fields that must exist on the calendar. The fraction counts ticks of 100 ns,
// so 2'500'000 is a quarter of a second.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::int64_t fraction = 0) {
    DateTime t;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(DateTime::TryCreate(y, mo, d, h, mi, s, fraction, t));
    return t;
}

TEST(TimeUtilRemainText, ExamplesAndBoundaries) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // The two largest units are shown and the rest is cut off, not rounded: 400 days and 23:59:59
    // gives "400d 23h". Hours and minutes take over below a day, minutes and seconds below an
    // hour. A single tick is still time left and reads "00:00", while zero and negative spans read
    // "Ended".
    const std::vector<Case> cases = {
        {TimeSpan(1, 5, 30, 0), "1d 5h"},
        {TimeSpan(0, 2, 7, 0), "2h 7m"},
        {TimeSpan(0, 0, 59, 59), "59:59"},
        {TimeSpan(0, 24, 0, 0), "1d 0h"},
        {TimeSpan(0, 1, 0, 0), "1h 0m"},
        {TimeSpan(0, 0, 0, 5), "00:05"},
        {TimeSpan::FromTicks(1), "00:00"},
        {TimeSpan(), "Ended"},
        {TimeSpan::FromTicks(-1), "Ended"},
        {TimeSpan::FromHours(-2), "Ended"},
        {TimeSpan(-1, -12, 0, 0), "Ended"},  // -1.5 days
        {TimeSpan(400, 23, 59, 59), "400d 23h"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeUtil::GetRemainTimeText(c.span), c.text) << c.span.Ticks();
}

TEST(TimeUtilRemainText, MinutesAndSecondsOfAnyLength) {
    EXPECT_EQ(TimeUtil::GetRemainTimeText_mmss(TimeSpan(0, 0, 62, 5, 900)), "62:05");
    EXPECT_EQ(TimeUtil::GetRemainTimeText_mmss(TimeSpan(0, 0, 0, 59, 999)), "00:59");
    EXPECT_EQ(TimeUtil::GetRemainTimeText_mmss(TimeSpan(0, 0, -1, 0)), "Ended");
    // More minutes than 32 bits of seconds hold.
    EXPECT_EQ(TimeUtil::GetRemainTimeText_mmss(TimeSpan::FromSeconds(5'000'000'000LL)), "83333333:20");
}

TEST(TimeUtilParse, ReadsTheDefaultPatternExactly) {
    testing_support::LogCapture log;
    // A literal tick count checks the value without going through At: 738,889 whole days since
    // 0001/01/01 plus 0.4375 of a day, which is 10.5 hours.
    EXPECT_EQ(TimeUtil::ParseDateTime("2024/01/05/10/30").Ticks(), 638400474000000000LL);
    // Success and failure return the same value here; the empty log at the end tells them apart.
    EXPECT_EQ(TimeUtil::ParseDateTime("0001/01/01/00/00"), DateTime::MinValue());
    EXPECT_EQ(TimeUtil::ParseDateTime("9999/12/31/23/59"), At(9999, 12, 31, 23, 59));
    EXPECT_EQ(TimeUtil::ParseDateTime("2024/02/29/00/00"), At(2024, 2, 29));
    EXPECT_TRUE(log.lines().empty());
}

TEST(TimeUtilParse, FailuresLogAndGiveTheSmallestDateTime) {
    const std::vector<std::string> bad = {
        "2024/1/05/10/30",    // one-digit month for MM
        "2024/01/5/10/30",    // one-digit day for dd
        "24/01/05/10/30",     // two-digit year for yyyy
        "02024/01/05/10/30",  // five digits for yyyy
        "2024/01/05/10/30x",  // trailing text
        " 2024/01/05/10/30",  // leading space without the style
        "2024/02/30/10/30",   // no 30 February
        "2023/02/29/10/30",   // not a leap year
        "2024/01/05/24/00",   // hour 24
        "2024/01/05/10/60",   // minute 60
        "2024/13/05/10/30",   // month 13
        "2024-01-05/10/30",   // wrong separator
        "2024/01/05/10",      // too short
        "",
    };
    for (const std::string& text : bad) {
        testing_support::LogCapture log;
        EXPECT_EQ(TimeUtil::ParseDateTime(text), DateTime::MinValue()) << text;
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_EQ(log.lines()[0].type, engine::LogType::Error);
        EXPECT_EQ(log.lines()[0].text, "[Velmora.TimeUtil.ParseDateTime] " + text + "를 파싱할 수 없습니다.");
    }
}

TEST(DateTimePatternTest, PatternLettersAndCultures) {
    struct Case {
        const char* text;
        const char* pattern;
        bool enUS;
        DateTime expected;
    };
    // 12 am is hour 0 and 7 PM is hour 19. Two-digit years split between centuries: 24 reads as
    // 2024 and 30 as 1930. A fraction counts by place, so .25 is 2'500'000 ticks and .1 under FFF
    // is 1'000'000. Day and month names match in lower case too.
    const std::vector<Case> cases = {
        {"12/25/2023 7:05:09 PM", "MM/dd/yyyy h:mm:ss tt", true, At(2023, 12, 25, 19, 5, 9)},
        {"12/25/2023 12:05:09 am", "MM/dd/yyyy hh:mm:ss tt", true, At(2023, 12, 25, 0, 5, 9)},
        {"1/2/24 3:4:5", "M/d/yy H:m:s", false, At(2024, 1, 2, 3, 4, 5)},
        {"1/2/30", "M/d/yy", false, At(1930, 1, 2)},
        {"2024-03-07T09:05:03.25", "yyyy'-'MM'-'dd'T'HH':'mm':'ss.ff", false, At(2024, 3, 7, 9, 5, 3, 2'500'000)},
        {"2024-03-07 09:05:03.1", "yyyy-MM-dd HH:mm:ss.FFF", false, At(2024, 3, 7, 9, 5, 3, 1'000'000)},
        {"Thursday, March 7, 2024", "D", true, At(2024, 3, 7)},
        {"thu 07 mar 2024", "ddd dd MMM yyyy", false, At(2024, 3, 7)},
        {"3/7/2024", "d", true, At(2024, 3, 7)},
        {"at 5", "'at' %H", false, At(1, 1, 1, 5)},  // no date: the first day (NoCurrentDateDefault)
        {"a 5", "\\a %H", false, At(1, 1, 1, 5)},
    };
    for (const Case& c : cases) {
        const DateTimeFormatInfo& info = c.enUS ? DateTimeFormatInfo::EnUS() : DateTimeFormatInfo::InvariantInfo();
        DateTime got;
        const bool ok = DateTimePattern::TryParseExact(c.text, c.pattern, info, DateTimeStyles::NoCurrentDateDefault, got);
        ASSERT_TRUE(ok) << c.text << " / " << c.pattern;
        EXPECT_EQ(got, c.expected) << c.text << " / " << c.pattern;
    }
    struct Bad {
        const char* text;
        const char* pattern;
    };
    // A text can fit the pattern piece by piece and still fail: the weekday must agree with the
    // date, and a field given twice must hold one value. Under hh the hour 13 is out of range.
    // Reading 2024 under yyy is refused, although TryFormat writes 2005 under it.
    for (const Bad& b : std::vector<Bad>{{"Friday, March 7, 2024", "D"},   // the 7th was a Thursday
                                         {"5 6", "H H"},                  // one field, two values
                                         {"13:00 PM", "hh:mm tt"},
                                         {"12", "yyyy"},
                                         {"2024", "yyy"},
                                         {"10:30+01:00", "HH:mmzzz"},      // time zones are not read
                                         {"x", "'x"},                      // open quote
                                         {"1", "q"}}) {                    // no such standard format
        DateTime got;
        EXPECT_FALSE(DateTimePattern::TryParseExact(b.text, b.pattern, DateTimeFormatInfo::EnUS(), DateTimeStyles::None,
                                                    got))
            << b.text << " / " << b.pattern;
    }
}

TEST(DateTimePatternTest, WhiteSpaceStylesAndTheCurrentDate) {
    DateTime got;
    EXPECT_FALSE(DateTimePattern::TryParseExact(" 10:30 ", "HH:mm", DateTimeFormatInfo::InvariantInfo(),
                                                DateTimeStyles::NoCurrentDateDefault, got));
    ASSERT_TRUE(DateTimePattern::TryParseExact(" 10 : 30 ", "HH:mm", DateTimeFormatInfo::InvariantInfo(),
                                               DateTimeStyles::AllowWhiteSpaces | DateTimeStyles::NoCurrentDateDefault,
                                               got));
    EXPECT_EQ(got, At(1, 1, 1, 10, 30));
    // Without a date in the pattern the date is today's by the UTC clock.
    DateTime::SetUtcClock([] { return At(2031, 7, 9, 23, 59).Ticks(); });
    // The fixed clock stands at 23:59, so the expected 10:30 shows that the date comes from the
    // clock and the time from the text.
    ASSERT_TRUE(DateTimePattern::TryParseExact("10:30", "HH:mm", DateTimeFormatInfo::InvariantInfo(),
                                               DateTimeStyles::None, got));
    EXPECT_EQ(got, At(2031, 7, 9, 10, 30));
    // Once the pattern holds a year, a missing month and day become 1 and the clock's 9 July is
    // not used.
    ASSERT_TRUE(DateTimePattern::TryParseExact("2020", "yyyy", DateTimeFormatInfo::InvariantInfo(),
                                               DateTimeStyles::None, got));
    EXPECT_EQ(got, At(2020, 1, 1));
    // The clock is static, so the fixed one would otherwise reach later tests.
    DateTime::SetUtcClock(nullptr);
}

TEST(StringExtensionsTest, DigestsOfKnownTexts) {
    struct Case {
        const char* text;
        const char* md5;
        const char* sha256;
    };
    // MD5 is written as 32 lowercase hex digits and SHA-256 as Base64, 44 characters for its 32
    // bytes. The last text is not ASCII, so its digests depend on the bytes the string is stored
    // in.
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        {"화면 저장 é", "d30114765756b2114efc3b85af6b4a9e", "yiEdap2aJUg4MJHrwDoXPhoZ7eVr9wwUqP+hDf8oetA="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtensions::Md5Sum(c.text), c.md5) << c.text;
        EXPECT_EQ(StringExtensions::ToSha256(c.text), c.sha256) << c.text;
    }
}

TEST(StringExtensionsTest, DateTimeTextsInTheFixedFormat) {
    // The fraction is one tick short of a full second and is cut off, so 03 does not become 04.
    EXPECT_EQ(StringExtensions::DateTimeToString(At(2024, 3, 7, 9, 5, 3, 9'999'999)), "2024/03/07 09:05:03");
    EXPECT_EQ(StringExtensions::DateTimeToString(DateTime::MinValue()), "0001/01/01 00:00:00");
    EXPECT_EQ(StringExtensions::DateTimeToString(At(2023, 12, 25, 19, 5, 9)), "2023/12/25 19:05:09");

    testing_support::LogCapture log;
    EXPECT_EQ(StringExtensions::ToDateTime("2024/03/07 09:05:03", StringExtensions::DefaultFormatForDateTime),
              At(2024, 3, 7, 9, 5, 3));
    EXPECT_EQ(StringExtensions::ToDateTime("12/25/2023 7:05 PM", "g"), At(2023, 12, 25, 19, 5));
    // The invariant short date puts the month first, so 25 is taken as a month and refused.
    EXPECT_EQ(StringExtensions::ToDateTime("25/12/2023", "d", &DateTimeFormatInfo::InvariantInfo()),
              DateTime::MinValue());
    EXPECT_EQ(StringExtensions::ToDateTime(" 2024/03/07 09:05:03 ", StringExtensions::DefaultFormatForDateTime, nullptr,
                                           DateTimeStyles::AllowWhiteSpaces),
              At(2024, 3, 7, 9, 5, 3));
    EXPECT_EQ(StringExtensions::ToDateTime("2024/3/07 09:05:03", StringExtensions::DefaultFormatForDateTime),
              DateTime::MinValue());
    EXPECT_TRUE(log.lines().empty());  // only ParseDateTime logs
}

TEST(DateTimePatternTest, WritesEveryLetter) {
    const DateTime t = At(2005, 3, 7, 21, 5, 3, 1'200'000);
    struct Case {
        const char* pattern;
        bool enUS;
        const char* text;
    };
    // The f letters keep trailing zeros and the F letters drop them: 0.12 s is 120 under fff and
    // 12 under FFF. Inside a longer pattern g writes the era.
    const std::vector<Case> cases = {
        {"y yy yyy yyyyy", false, "5 05 2005 02005"},
        {"M MM MMM MMMM", false, "3 03 Mar March"},
        {"d dd ddd dddd", false, "7 07 Mon Monday"},
        {"h hh H HH t tt", false, "9 09 21 21 P PM"},
        {"m:mm s:ss", false, "5:05 3:03"},
        {"ss.f ss.fff ss.FFF ss.FFFFFFF", false, "03.1 03.120 03.12 03.12"},
        {"G", true, "3/7/2005 9:05:03 PM"},
        {"'quoted: yyyy' \\y %d g", false, "quoted: yyyy y 7 A.D."},
    };
    for (const Case& c : cases) {
        std::string text;
        ASSERT_TRUE(DateTimePattern::TryFormat(t, c.pattern,
                                               c.enUS ? DateTimeFormatInfo::EnUS() : DateTimeFormatInfo::InvariantInfo(),
                                               text))
            << c.pattern;
        EXPECT_EQ(text, c.text) << c.pattern;
    }
    std::string text;
    EXPECT_FALSE(DateTimePattern::TryFormat(t, "HH zzz", DateTimeFormatInfo::EnUS(), text));
    // Taking off the fraction leaves whole seconds; FF then writes nothing and the point before it
    // goes too, giving "03" and not "03.".
    ASSERT_TRUE(DateTimePattern::TryFormat(DateTime(t.Ticks() - t.FractionTicks()), "ss.FF", DateTimeFormatInfo::EnUS(), text));
    EXPECT_EQ(text, "03");
}

}  // namespace
