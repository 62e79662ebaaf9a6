/*
 * Checks helpers for parsing text, splitting lists, guarding indexes, filling maps on demand and
 * shuffling. Parsing is driven by tables of text and expected value, and one function runs them
 * all, so the same expectations can be repeated under a German locale. Integer tables are
 * generated from the limits of each width. The shuffle tests fix a seed, or plant a UTC clock from
 * which the seed is taken, and compare whole orders.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "Nimbrel/Util/DateTime.h"
#include "Nimbrel/Util/Extensions/CollectionExtensions.h"
#include "engine/core/Random.h"
#include "support/GermanLocale.h"

using Velmora::Util::CollectionExtensions;
using Velmora::Util::DateTime;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// No parsable row has this value, and it is exact in both float and double, so it marks a refused
// text without rounding trouble.
constexpr double kFallback = -777.0;

struct FloatCase {
    const char* text;
    double expected;  // kFallback: unparsable
};

// Shared by float and double; the range rows differ and are in their own tables.
const std::vector<FloatCase> kFloatCommon = {
    // valid
    {"1.5", 1.5}, {"0", 0.0}, {"42", 42.0}, {".5", 0.5}, {"5.", 5.0}, {"007.25", 7.25},
    // signs
    {"-0.25", -0.25}, {"+3.5", 3.5}, {"-0", -0.0},
    // spaces
    {"  7.25", 7.25}, {"7.25\t\r\n", 7.25}, {"\v -2 \f", -2.0},
    // exponent
    {"1e3", 1000.0}, {"1E+3", 1000.0}, {"2.5e-2", 0.025}, {"-1.5E2", -150.0}, {".5e1", 5.0}, {"0e999999999999", 0.0},
    // special values
    {"Infinity", kInf}, {"-Infinity", -kInf}, {"+infinity", kInf}, {" INFINITY ", kInf}, {"NaN", kNaN},
    {"-nan", kNaN}, {"+NAN", kNaN},
    // invalid
    {"", kFallback}, {"   ", kFallback}, {"1,5", kFallback}, {"1,000.5", kFallback}, {"1.2.3", kFallback},
    {"e5", kFallback}, {".", kFallback}, {"-", kFallback}, {"+-1", kFallback}, {"--1", kFallback},
    {"1e", kFallback}, {"1e+", kFallback}, {"1 2", kFallback}, {"- 1", kFallback}, {"1.5f", kFallback},
    {"inf", kFallback}, {"-inf", kFallback}, {"nan", kNaN}, {"nan(123)", kFallback}, {"-nan(1)", kFallback},
    {"Infinityx", kFallback}, {"0x1p3", kFallback}, {"1_000", kFallback}, {"null", kFallback},
};

// Too large and too small are treated differently: "1e39" is refused and gives the fallback, while
// "1e-50" becomes zero and keeps its sign.
const std::vector<FloatCase> kFloatRange = {
    {"3.4028234e38", 3.4028234e38f}, {"1e39", kFallback}, {"-3.5e38", kFallback}, {"1e-50", 0.0}, {"-1e-50", -0.0},
};

// The limits move with the type: "1e39" is an ordinary double here though float refuses it. The
// exponent of twenty digits checks that a huge exponent is refused too and does not wrap into a
// small one.
const std::vector<FloatCase> kDoubleRange = {
    {"1.7976931348623157e308", 1.7976931348623157e308}, {"1e309", kFallback}, {"-1e400", kFallback},
    {"1e99999999999999999999", kFallback}, {"1e-400", 0.0}, {"-1e-400", -0.0}, {"1e39", 1e39},
};

template <class F>
void ExpectFloatTable(const std::vector<FloatCase>& table, F (*parse)(std::string_view, F)) {
    for (const FloatCase& c : table) {
        // The fallback is passed in the target type, so a refused text can be compared for exact
        // equality.
        const F got = parse(c.text, static_cast<F>(kFallback));
        const F want = static_cast<F>(c.expected);
        // NaN is unequal to itself, so rows that expect it need their own check.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(got, want) << '"' << c.text << '"';
            // -0.0 equals 0.0 in a comparison, so only the sign bit shows whether "-0" or
            // "-1e-400" kept its minus.
            EXPECT_EQ(std::signbit(got), std::signbit(want)) << '"' << c.text << "\" sign";
        }
    }
}

struct IntCase {
    std::string text;
    bool ok;
    long double value;  // holds every 64-bit value exactly
};

// Rows every integer width shares, then the width's own limits.
template <class I>
std::vector<IntCase> IntTable() {
    using L = std::numeric_limits<I>;
    // Shared rows use values that fit even in 8 bits. The long row of nines exceeds 64 bits, so it
    // must fail for every width. Decimals, exponents, hex prefixes and group separators are not
    // integers here, even where the number would be whole, as in "1.0".
    std::vector<IntCase> t = {
        {"0", true, 0}, {"42", true, 42}, {"007", true, 7},
        {"+12", true, 12}, {"-0", true, 0}, {"  +12 \t", true, 12}, {"\n99\r", true, 99},
        {"", false, 0}, {" ", false, 0}, {"+", false, 0}, {"-", false, 0}, {"- 1", false, 0}, {"++1", false, 0},
        {"1.0", false, 0}, {"1e2", false, 0}, {"1,000", false, 0}, {"0x10", false, 0}, {"12abc", false, 0},
        {"1 2", false, 0}, {"null", false, 0}, {"99999999999999999999999", false, 0},
        {std::to_string(L::max()), true, static_cast<long double>(L::max())},
        {std::to_string(L::min()), true, static_cast<long double>(L::min())},
        {"+" + std::to_string(L::max()), true, static_cast<long double>(L::max())},
    };
    // One past each end.
    const std::string above = std::to_string(static_cast<unsigned long long>(L::max()) + 1ull);
    // For int8 the text is "128". For uint64 the addition above wraps to 0, whose text would be
    // valid, so that width takes a literal one past its maximum instead.
    if (static_cast<unsigned long long>(L::max()) != std::numeric_limits<unsigned long long>::max())
        t.push_back({above, false, 0});
    else
        t.push_back({"18446744073709551616", false, 0});
    if constexpr (L::is_signed) {
        // For int8 this leads to "-129". For the 64-bit type, subtracting one would overflow,
        // which is undefined for signed numbers, so the literal is chosen and the subtraction is
        // not evaluated.
        const long long below = static_cast<long long>(L::min());
        t.push_back({below == std::numeric_limits<long long>::min() ? "-9223372036854775809"
                                                                     : std::to_string(below - 1),
                     false, 0});
        t.push_back({"-42", true, -42});
    } else {
        // A negative number must be refused, not wrapped to the maximum. "-0" among the shared
        // rows stays valid for unsigned types as well.
        t.push_back({"-1", false, 0});
    }
    return t;
}

// The pointer's type ties the parser to the width I, so the limits in the generated table belong
// to the function under test. The name only labels failures, since the rows look alike across
// widths.
template <class I>
void ExpectIntTable(I (*parse)(std::string_view, I), const char* name) {
    // Fits every width and is the value of no valid row, so it cannot pass for a parsed result.
    const I fallback = static_cast<I>(3);
    for (const IntCase& c : IntTable<I>()) {
        const I got = parse(c.text, fallback);
        if (c.ok) {
            EXPECT_EQ(static_cast<long double>(got), c.value) << name << " \"" << c.text << '"';
        } else {
            EXPECT_EQ(got, fallback) << name << " \"" << c.text << '"';
        }
    }
}

struct BoolCase {
    const char* text;
    int expected;  // 0 false, 1 true, -1 the fallback
};

const std::vector<BoolCase> kBoolTable = {
    {"true", 1}, {"false", 0}, {"True", 1}, {"FALSE", 0}, {"  tRuE\t", 1}, {"\nfalse ", 0},
    {"", -1}, {"1", -1}, {"0", -1}, {"yes", -1}, {"tru", -1}, {"true false", -1}, {"null", -1},
};

// A refused text is tried with both fallbacks, because with one alone a parser that returns a
// fixed value could pass. A valid text gets the opposite of its expected value as fallback, so
// returning the fallback by mistake fails.
void ExpectBoolTable() {
    for (const BoolCase& c : kBoolTable) {
        if (c.expected < 0) {
            EXPECT_TRUE(CollectionExtensions::BoolValue(c.text, true)) << '"' << c.text << '"';
            EXPECT_FALSE(CollectionExtensions::BoolValue(c.text, false)) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(CollectionExtensions::BoolValue(c.text, c.expected == 0), c.expected == 1) << '"' << c.text << '"';
        }
    }
}

// Holds all locale-sensitive expectations in one place. A row or parser added here is checked
// under the default locale and the German one.
void ExpectAllParsingTables() {
    ExpectBoolTable();
    ExpectFloatTable<float>(kFloatCommon, &CollectionExtensions::FloatValue);
    ExpectFloatTable<float>(kFloatRange, &CollectionExtensions::FloatValue);
    ExpectFloatTable<double>(kFloatCommon, &CollectionExtensions::DoubleValue);
    ExpectFloatTable<double>(kDoubleRange, &CollectionExtensions::DoubleValue);
    ExpectIntTable<std::int8_t>(&CollectionExtensions::SbyteValue, "SbyteValue");
    ExpectIntTable<std::int16_t>(&CollectionExtensions::ShortValue, "ShortValue");
    ExpectIntTable<std::int32_t>(&CollectionExtensions::IntValue, "IntValue");
    ExpectIntTable<std::int64_t>(&CollectionExtensions::LongValue, "LongValue");
    ExpectIntTable<std::uint8_t>(&CollectionExtensions::ByteValue, "ByteValue");
    ExpectIntTable<std::uint16_t>(&CollectionExtensions::UshortValue, "UshortValue");
    ExpectIntTable<std::uint32_t>(&CollectionExtensions::UintValue, "UintValue");
    ExpectIntTable<std::uint64_t>(&CollectionExtensions::UlongValue, "UlongValue");
    // Of the five parts, the empty one and "null" are skipped, while "x" is kept as 0 because it
    // is present but unparsable. The result is 1, 0, 3, so positions in the list need not match
    // positions in the text.
    EXPECT_EQ(CollectionExtensions::ToIntList("1,,x,null,3", ','), (std::vector<std::int32_t>{1, 0, 3}));
    EXPECT_EQ(CollectionExtensions::ToDoubleList("1.5;x;-2e1", ';'), (std::vector<double>{1.5, 0.0, -20.0}));
}

TEST(CollectionExtensionsParsing, TablesOfEveryFamily) { ExpectAllParsingTables(); }

// The same texts give the same values while the process runs under a locale
// whose decimal separator is a comma.
TEST(CollectionExtensionsParsing, SameResultsUnderAGermanLocale) {
    testing_support::GermanLocale german;
    // A machine that cannot provide the locale skips the test instead of failing it.
    if (!german.ok()) GTEST_SKIP() << german.reason();
    // The C library now reads the comma (the trap the parsers avoid).
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);
    ExpectAllParsingTables();
}

TEST(CollectionExtensionsText, NullOrEmpty) {
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(""));
    // The word "null" counts as empty, but only as the whole text and in lower case. A single
    // space is content.
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty("null"));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty("NULL"));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(" "));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(std::string("nullx")));

    const std::vector<int>* missing = nullptr;
    const std::vector<int> empty;
    const std::vector<int> one{1};
    // Collections are passed by pointer, so a missing one and an empty one give the same answer.
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(missing));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&one));
}

TEST(CollectionExtensionsText, SplittingKeepsOrSkipsEmptyParts) {
    // Unlike the typed lists, the string list keeps empty parts and the word "null", so positions
    // match the text. A text with n separators gives n + 1 parts: "," gives two empty ones.
    EXPECT_EQ(CollectionExtensions::ToStringList("1,,x,null,3", ','),
              (std::vector<std::string>{"1", "", "x", "null", "3"}));
    EXPECT_EQ(CollectionExtensions::ToStringList("a,", ','), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(CollectionExtensions::ToStringList(",", ','), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(CollectionExtensions::ToStringList("abc", ','), (std::vector<std::string>{"abc"}));
    // A zero character as separator gives an empty list, not one part with the whole text. A whole
    // text that is empty or "null" does the same.
    EXPECT_TRUE(CollectionExtensions::ToStringList("a,b", '\0').empty());
    EXPECT_TRUE(CollectionExtensions::ToStringList("null", ',').empty());
    EXPECT_TRUE(CollectionExtensions::ToStringList("", ',').empty());
    EXPECT_TRUE(CollectionExtensions::ToIntList("1,2", '\0').empty());

    // Parts are trimmed and compared without regard to case. "no" is unparsable and becomes false,
    // and the empty part is dropped, so four parts give three values.
    EXPECT_EQ(CollectionExtensions::ToBoolList(" TRUE ,no,,false", ','), (std::vector<bool>{true, false, false}));
    // Numbers out of range become 0. Were they wrapped instead, -1 would show up as 255.
    EXPECT_EQ(CollectionExtensions::ToByteList("255|256|-1", '|'), (std::vector<std::uint8_t>{255, 0, 0}));
    // The caller's converter runs once per kept part. The double space produces an empty part,
    // which is skipped, leaving lengths 2, 3 and 1.
    const auto lengths = CollectionExtensions::ToList("ab cde  f", [](std::string_view p) { return p.size(); }, ' ');
    EXPECT_EQ(lengths, (std::vector<std::size_t>{2, 3, 1}));
}

TEST(CollectionExtensionsIndex, RangeChecksAndTryGetValue) {
    const std::vector<int> list{10, 20, 30};
    const std::vector<int>* missing = nullptr;
    struct Row {
        long long index;
        bool within;
    };
    // The last index has all its low 32 bits zero, so narrowing it to an int would turn it into 0
    // and make it look valid.
    for (const Row& r : {Row{-1, false}, Row{0, true}, Row{2, true}, Row{3, false}, Row{1LL << 40, false}}) {
        EXPECT_EQ(CollectionExtensions::IsWithinRange(&list, r.index), r.within) << r.index;
        EXPECT_EQ(CollectionExtensions::IsOutOfRange(&list, r.index), !r.within) << r.index;
        EXPECT_FALSE(CollectionExtensions::IsWithinRange(missing, r.index));
        // For a missing list both questions answer false, so one cannot be replaced by the
        // negation of the other.
        EXPECT_FALSE(CollectionExtensions::IsOutOfRange(missing, r.index));
        int value = -1;
        EXPECT_EQ(CollectionExtensions::TryGetValue(&list, r.index, value), r.within);
        // On failure the output is reset to 0; it does not keep the -1 it held before the call.
        EXPECT_EQ(value, r.within ? list[static_cast<std::size_t>(r.index)] : 0);
    }
    int value = -1;
    EXPECT_FALSE(CollectionExtensions::TryGetValue(missing, 0, value));
    EXPECT_EQ(value, 0);
}

TEST(CollectionExtensionsIndex, GetOrNewStoresOnce) {
    std::map<std::string, std::vector<int>> map;
    std::vector<int>* made = CollectionExtensions::GetOrNew(&map, std::string("a"));
    ASSERT_NE(made, nullptr);
    made->push_back(5);
    // The same address comes back, so what was pushed through the first pointer is in the map and
    // a second call does not replace it.
    EXPECT_EQ(CollectionExtensions::GetOrNew(&map, std::string("a")), made);
    EXPECT_EQ(map.at("a"), std::vector<int>{5});
    std::map<std::string, std::vector<int>>* missing = nullptr;
    EXPECT_EQ(CollectionExtensions::GetOrNew(missing, std::string("a")), nullptr);

    std::map<int, std::vector<float>> arrays;
    std::vector<float>* three = CollectionExtensions::GetOrNewArray(&arrays, 1, 3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->size(), 3u);
    // The length counts only when the entry is created: asking for 7 returns the existing array of
    // 3.
    EXPECT_EQ(CollectionExtensions::GetOrNewArray(&arrays, 1, 7), three);
    // A negative length is refused before anything is stored, so key 2 must not appear in the map.
    // Length 0 is valid and gives an empty array.
    EXPECT_EQ(CollectionExtensions::GetOrNewArray(&arrays, 2, -1), nullptr);
    EXPECT_EQ(arrays.count(2), 0u);
    EXPECT_EQ(CollectionExtensions::GetOrNewArray(&arrays, 3, 0)->size(), 0u);
}

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

class CollectionExtensionsShuffle : public ::testing::Test {
protected:
    // The clock is set through a static call and outlives the test that planted it, so it is
    // cleared here even when a check fails.
    void TearDown() override { DateTime::SetUtcClock(nullptr); }
};

// Whole orders are pinned, so the number generator and the sequence of steps are both part of the
// contract: drawing one number more, or in another order, changes the result for a seed.
TEST_F(CollectionExtensionsShuffle, ExactPermutationsForASeed) {
    std::vector<int> halves = Iota(10);
    CollectionExtensions::Shuffle(halves, 1234);
    EXPECT_EQ(halves, (std::vector<int>{9, 6, 3, 2, 1, 7, 8, 5, 0, 4}));

    std::vector<int> fisher = Iota(10);
    CollectionExtensions::FisherYatesShuffle(fisher, 1234);
    EXPECT_EQ(fisher, (std::vector<int>{0, 3, 4, 9, 1, 5, 2, 6, 7, 8}));

    std::vector<std::string> words{"a", "b", "c", "d", "e", "f", "g"};
    CollectionExtensions::Shuffle(words, 99);
    EXPECT_EQ(words, (std::vector<std::string>{"b", "d", "a", "e", "f", "c", "g"}));
}

TEST_F(CollectionExtensionsShuffle, SameSeedSameOrderAndTheEngineSequenceIsUntouched) {
    engine::Random::InitState(42);
    // Taken before any shuffle. If a shuffle drew from the engine's generator, this state would
    // move and the game's other random results would shift with it.
    const engine::Random::State before = engine::Random::state();
    std::vector<int> a = Iota(17), b = Iota(17), c = Iota(17), d = Iota(17);
    CollectionExtensions::Shuffle(a, 7);
    CollectionExtensions::Shuffle(b, 7);
    CollectionExtensions::FisherYatesShuffle(c, 7);
    CollectionExtensions::FisherYatesShuffle(d, 7);
    EXPECT_EQ(a, b);
    EXPECT_EQ(c, d);
    // Equal copies alone would also pass if nothing were shuffled, so the result must differ from
    // the starting order too.
    EXPECT_NE(a, Iota(17));
    EXPECT_NE(c, Iota(17));
    EXPECT_EQ(engine::Random::state(), before);
    CollectionExtensions::ShuffleIntList(a);  // unseeded too
    EXPECT_EQ(engine::Random::state(), before);
}

TEST_F(CollectionExtensionsShuffle, HalvesShuffleShape) {
    // An odd count never moves the last element; two or three elements end with the first two swapped.
    for (int seed = 0; seed < 20; ++seed) {
        std::vector<int> odd = Iota(9);
        CollectionExtensions::Shuffle(odd, seed);
        EXPECT_EQ(odd.back(), 8);
        std::vector<int> two = Iota(2), three = Iota(3);
        CollectionExtensions::Shuffle(two, seed);
        CollectionExtensions::Shuffle(three, seed);
        EXPECT_EQ(two, (std::vector<int>{1, 0}));
        EXPECT_EQ(three, (std::vector<int>{1, 0, 2}));
    }
    std::vector<int> one{5};
    std::vector<int> none;
    CollectionExtensions::Shuffle(one, 1);
    // An empty list must pass through without any index being formed from its size.
    CollectionExtensions::FisherYatesShuffle(none, 1);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST_F(CollectionExtensionsShuffle, UnseededShufflesReadTheUtcClock) {
    // Ticks whose low 32 bits are the seed 0x12345678.
    DateTime::SetUtcClock([] { return (std::int64_t{5} << 32) | 0x12345678; });
    std::vector<int> clock = Iota(12), seeded = Iota(12);
    CollectionExtensions::ShuffleList(clock);
    CollectionExtensions::Shuffle(seeded, 0x12345678);
    // The high half of the tick count, here 5, must not matter: only the low 32 bits become the
    // seed, so the order equals the one for 0x12345678.
    EXPECT_EQ(clock, seeded);

    std::string array[] = {"p", "q", "r", "s"};
    std::vector<std::string> list{"p", "q", "r", "s"};
    // The span refers to the plain array, so the shuffle works in place, and it must give the same
    // order as a vector with the same contents and seed.
    CollectionExtensions::ShuffleStringList(std::span<std::string>(array));
    CollectionExtensions::Shuffle(list, 0x12345678);
    EXPECT_TRUE(std::equal(list.begin(), list.end(), std::begin(array)));
}

}  // namespace
