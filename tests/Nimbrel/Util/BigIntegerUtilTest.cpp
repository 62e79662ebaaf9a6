/*
 * Checks the conversion between GMP integers and short amounts such as 12.3A, where the letters
 * count powers of 1000. Formatting keeps three leading digits and cuts off the rest, so reading a
 * text back gives the shortened value and not the original. One table goes through both directions
 * and expects a silent log. A second one feeds texts that must give 0 and exactly one warning, and
 * single tests cover the letters, the cut-off, empty text and the largest unit.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Nimbrel/Util/BigIntegerUtil.h"
#include "support/TestWorld.h"

using Velmora::Util::BigIntegerUtil;

namespace {

// Built by GMP because these powers go far beyond the built-in integer types.
mpz_class Pow10(unsigned long e) {
    mpz_class v;
    mpz_ui_pow_ui(v.get_mpz_t(), 10, e);
    return v;
}

// The text must be plain decimal digits; mpz_class throws on anything it can't read.
mpz_class Big(const char* decimal) { return mpz_class(decimal, 10); }

// value → text, and text → what reading it gives (the cut-off digits are gone).
struct UnitCase {
    mpz_class value;
    std::string text;
    mpz_class parsed;
};

// GoogleTest finds this by overload and uses it to show the case in failure messages.
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.value.get_str() << " / " << c.text; }

class BigIntegerUtilUnitText : public testing::TestWithParam<UnitCase> {};

TEST_P(BigIntegerUtilUnitText, FormatsAndReadsBack) {
    const UnitCase& c = GetParam();
    testing_support::LogCapture log;
    EXPECT_EQ(BigIntegerUtil::ToUnitString(c.value), c.text);
    EXPECT_EQ(BigIntegerUtil::ParseFromUnitString(c.text), c.parsed);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

// The unit is the number of whole thousands groups: 10^78 is 1000^26, hence Z, and 10^81 is
// 1000^27, hence AA. Values below 1000 have no unit. The + 1 on 10^2109 is lost in the cut, so the
// parsed value differs from the input.
INSTANTIATE_TEST_SUITE_P(
    Examples, BigIntegerUtilUnitText,
    testing::Values(UnitCase{0, "0", 0}, UnitCase{7, "7", 7}, UnitCase{999, "999", 999},
                    UnitCase{1000, "1.00A", 1000}, UnitCase{1234, "1.23A", 1230},
                    UnitCase{12345, "12.3A", 12300}, UnitCase{123456, "123A", 123000},
                    UnitCase{999999, "999A", 999000}, UnitCase{1234567, "1.23B", 1230000},
                    UnitCase{45600000, "45.6B", 45600000}, UnitCase{Pow10(78), "1.00Z", Pow10(78)},
                    UnitCase{Pow10(81), "1.00AA", Pow10(81)},
                    UnitCase{Big("123") * Pow10(3 * 28), "123AB", Big("123") * Pow10(3 * 28)},
                    UnitCase{Pow10(3 * 702), "1.00ZZ", Pow10(3 * 702)},
                    UnitCase{Pow10(2109) + 1, "1.00AAA", Pow10(2109)},
                    // Negative amounts: the sign, then the text of the magnitude.
                    UnitCase{-5, "-5", -5}, UnitCase{-1234, "-1.23A", -1230},
                    UnitCase{-Pow10(81), "-1.00AA", -Pow10(81)}));

// There is no letter for zero, so Z (26) is followed by AA: 1 * 26 + 1 = 27. In the same way 703 =
// 26 * 26 + 26 + 1 gives AAA.
TEST(BigIntegerUtilTest, UnitLettersAreBijectiveBase26) {
    const std::pair<long, const char*> cases[] = {{1, "A"},    {2, "B"},    {26, "Z"},   {27, "AA"},
                                                  {28, "AB"},  {52, "AZ"},  {53, "BA"},  {702, "ZZ"},
                                                  {703, "AAA"}, {18278, "ZZZ"}, {18279, "AAAA"}};
    for (const auto& [k, letters] : cases) EXPECT_EQ(BigIntegerUtil::UnitLetters(k), letters) << k;
    EXPECT_EQ(BigIntegerUtil::UnitLetters(0), "");
}

TEST(BigIntegerUtilTest, FormatsEveryLengthWithoutRounding) {
    // 10^n - 1: all nines, so a rounding formatter would carry into the next unit.
    for (unsigned long n = 4; n <= 12; ++n) {
        const std::string text = BigIntegerUtil::ToUnitString(Pow10(n) - 1);
        // A number of n digits has (n - 1) / 3 full groups behind its leading one to three digits.
        // For n = 7 that is 2, so 9999999 must read 9.99B.
        const std::string unit = BigIntegerUtil::UnitLetters(static_cast<long>((n - 1) / 3));
        const std::string lead = n % 3 == 1 ? "9.99" : n % 3 == 2 ? "99.9" : "999";
        EXPECT_EQ(text, lead + unit) << n;
    }
}

// Texts that are not unit text: a warning naming the text, and 0.
struct BadText {
    const char* text;
    const char* warning;
};

void PrintTo(const BadText& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class BigIntegerUtilBadText : public testing::TestWithParam<BadText> {};

// The value 0 alone doesn't reveal a failure, since "0" is also a valid text. The warning is what
// tells them apart.
TEST_P(BigIntegerUtilBadText, WarnsAndGivesZero) {
    const BadText& c = GetParam();
    testing_support::LogCapture log;
    EXPECT_EQ(BigIntegerUtil::ParseFromUnitString(c.text), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Warning);
    EXPECT_EQ(log.lines()[0].text, std::string(c.warning) + "\n\nValue: " + c.text);
}

// The first warning is for texts that don't have the form of an amount. The second is for those
// made up of dots or a sign alone, which hold no digit to convert.
constexpr const char* kNotUnit = "[ParseFromDigitString] Is Not Unit String!";
constexpr const char* kFailed = "[ParseFromDigitString] Failed to Parse!";

INSTANTIATE_TEST_SUITE_P(
    Rejected, BigIntegerUtilBadText,
    testing::Values(BadText{"1234", kNotUnit}, BadText{"A1", kNotUnit}, BadText{"A", kNotUnit},
                    BadText{"1,2A", kNotUnit}, BadText{"--5", kNotUnit}, BadText{"-A", kNotUnit}, BadText{"5-", kNotUnit}, BadText{" 1A", kNotUnit},
                    BadText{"12.34A", kNotUnit}, BadText{"1.5", kNotUnit}, BadText{"1A1", kNotUnit},
                    BadText{"1Ab", kNotUnit}, BadText{"1A ", kNotUnit},
                    // Unit weights past the bound would mean hundreds of millions of digits.
                    BadText{"1AAAAAAA", kNotUnit}, BadText{"1.00AXXB", kNotUnit},
                    BadText{"1ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", kNotUnit},
                    BadText{".", kFailed}, BadText{"..", kFailed}, BadText{"-", kFailed}));

TEST(BigIntegerUtilTest, EmptyTextGivesZeroSilently) {
    testing_support::LogCapture log;
    EXPECT_EQ(BigIntegerUtil::ParseFromUnitString(""), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(BigIntegerUtilTest, UnitWeightBoundIsInclusive) {
    // AWHA is the largest weight read (1000^33333 has 100,000 digits); AWHB is one past it.
    const std::string largest = BigIntegerUtil::UnitLetters(BigIntegerUtil::MAX_UNIT_WEIGHT);
    ASSERT_EQ(largest, "AWHA");
    testing_support::LogCapture log;
    const mpz_class v = BigIntegerUtil::ParseFromUnitString("1" + largest);
    EXPECT_EQ(v, Pow10(3 * BigIntegerUtil::MAX_UNIT_WEIGHT));
    EXPECT_EQ(BigIntegerUtil::ToUnitString(v), "1.00" + largest);
    EXPECT_TRUE(log.lines().empty());
    // Stands after the log check, because a refused text adds a warning.
    EXPECT_EQ(BigIntegerUtil::ParseFromUnitString("1" + BigIntegerUtil::UnitLetters(BigIntegerUtil::MAX_UNIT_WEIGHT + 1)), 0);
}

}  // namespace
