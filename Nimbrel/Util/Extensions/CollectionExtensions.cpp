/*
 * Turns text into numbers, booleans and lists, with a fallback in place of an error: a parser
 * reports failure through its result and the public wrappers then return the caller's fallback.
 * White space is trimmed first; the numeric parsers then take off one sign and check the
 * characters themselves before accepting a value. The typed list functions hand these readers to
 * ToList, with false or zero as the fallback. SeedScope saves the engine's random state, reseeds
 * it, and restores it on destruction.
 */
#include "Nimbrel/Util/Extensions/CollectionExtensions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "Nimbrel/Util/DateTime.h"

namespace Velmora::Util {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text and must not outlive it; text of nothing but white
// space gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only; other bytes must match exactly. The length check also keeps b[i] in
// bounds.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Splits off one leading sign; true when it was '-'.
bool TakeSign(std::string_view& s) {
    // At most one sign goes, so "+-5" leaves "-5", which the callers' digit checks then reject.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        const bool negative = s.front() == '-';
        s.remove_prefix(1);
        return negative;
    }
    return false;
}

// Checks the whole grammar by hand before std::from_chars runs, because that function stops at the
// first foreign character without an error and also accepts words such as "inf". `out` is written
// only on success.
template <class F>
bool TryParseFloating(std::string_view text, F& out) {
    std::string_view s = Trim(text);
    const bool negative = TakeSign(s);
    if (EqualsIgnoreCase(s, "Infinity")) {
        out = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    // The sign is dropped here: "-NaN" gives the same quiet NaN as "NaN".
    if (EqualsIgnoreCase(s, "NaN")) {
        out = std::numeric_limits<F>::quiet_NaN();
        return true;
    }

    // digits [ '.' digits ] with at least one digit, then [ e [sign] digits ].
    std::size_t i = 0;
    std::size_t intDigits = 0, fracDigits = 0;
    // Zeros before the first nonzero digit add nothing to the size of the number, so they are
    // counted apart; only the range-error branch below uses these counts.
    std::size_t leadingIntZeros = 0, leadingFracZeros = 0;
    bool nonZeroSeen = false;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++intDigits) {
        if (s[i] != '0') nonZeroSeen = true;
        if (!nonZeroSeen) ++leadingIntZeros;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++fracDigits) {
            if (s[i] != '0') nonZeroSeen = true;
            if (!nonZeroSeen) ++leadingFracZeros;
        }
    }
    // Either side of the point may be empty, so ".5" and "5." pass while "." and "e5" fail.
    if (intDigits + fracDigits == 0) return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        if (i >= s.size() || !IsDigit(s[i])) return false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            // Stops growing once it reaches a billion, which keeps it well inside long long;
            // further digits are still consumed so that the end-of-text check works.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return false;

    // from_chars reads the same grammar without the '+'; its errors are only range errors now.
    std::string normal;
    normal.reserve(s.size() + 1);
    if (negative) normal.push_back('-');
    normal.append(s);
    F value{};
    const auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // The decimal magnitude says which way it left the range.
        const long long magnitude = intDigits > leadingIntZeros
                                        ? static_cast<long long>(intDigits - leadingIntZeros) + exponent
                                        : exponent - static_cast<long long>(leadingFracZeros);
        // For "1e999" the magnitude is 1 + 999 = 1000, too large, so parsing fails; for
        // "0.001e-400" it is -400 - 2 = -402, too small, so the result is a signed zero.
        if (magnitude > 0) return false;
        out = negative ? -F(0) : F(0);
        return true;
    }
    if (ec != std::errc() || ptr != normal.data() + normal.size()) return false;
    out = value;
    return true;
}

template <class I>
bool TryParseInteger(std::string_view text, I& out) {
    std::string_view s = Trim(text);
    const bool negative = TakeSign(s);
    if (s.empty()) return false;
    std::uint64_t magnitude = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, as unsigned arithmetic would wrap silently. The maximum is
        // 18446744073709551615: after 1844674407370955161 a further 5 is accepted and a 6 is
        // refused.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        if constexpr (std::is_signed_v<I>) {
            // The negative range reaches one further than the positive: for std::int8_t the limit
            // is 128, so "-128" returns the minimum directly, since 128 does not fit the type
            // before negation, and "-129" fails.
            const auto limit = static_cast<std::uint64_t>(std::numeric_limits<I>::max()) + 1;
            if (magnitude > limit) return false;
            out = magnitude == limit ? std::numeric_limits<I>::min() : static_cast<I>(-static_cast<I>(magnitude));
        } else {
            // An unsigned type accepts "-0" as zero and refuses other negative numbers.
            if (magnitude != 0) return false;
            out = 0;
        }
        return true;
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
    out = static_cast<I>(magnitude);
    return true;
}

template <class T, class Parse>
T ValueOr(std::string_view o, T fallback, Parse parse) {
    T value{};
    return parse(o, value) ? value : fallback;
}

template <class T>
T IntegerOr(std::string_view o, T fallback) {
    return ValueOr(o, fallback, TryParseInteger<T>);
}

template <class T>
T FloatingOr(std::string_view o, T fallback) {
    return ValueOr(o, fallback, TryParseFloating<T>);
}

}  // namespace

bool CollectionExtensions::BoolValue(std::string_view o, bool fallback) {
    const std::string_view s = Trim(o);
    if (EqualsIgnoreCase(s, "true")) return true;
    if (EqualsIgnoreCase(s, "false")) return false;
    return fallback;
}

// The fallback's type selects the parser and with it the range: "300" read by ByteValue gives the
// fallback, not 300 cut to 44.
float CollectionExtensions::FloatValue(std::string_view o, float fallback) { return FloatingOr(o, fallback); }
double CollectionExtensions::DoubleValue(std::string_view o, double fallback) { return FloatingOr(o, fallback); }
std::int8_t CollectionExtensions::SbyteValue(std::string_view o, std::int8_t fallback) { return IntegerOr(o, fallback); }
std::int16_t CollectionExtensions::ShortValue(std::string_view o, std::int16_t fallback) { return IntegerOr(o, fallback); }
std::int32_t CollectionExtensions::IntValue(std::string_view o, std::int32_t fallback) { return IntegerOr(o, fallback); }
std::int64_t CollectionExtensions::LongValue(std::string_view o, std::int64_t fallback) { return IntegerOr(o, fallback); }
std::uint8_t CollectionExtensions::ByteValue(std::string_view o, std::uint8_t fallback) { return IntegerOr(o, fallback); }
std::uint16_t CollectionExtensions::UshortValue(std::string_view o, std::uint16_t fallback) {
    return IntegerOr(o, fallback);
}
std::uint32_t CollectionExtensions::UintValue(std::string_view o, std::uint32_t fallback) { return IntegerOr(o, fallback); }
std::uint64_t CollectionExtensions::UlongValue(std::string_view o, std::uint64_t fallback) {
    return IntegerOr(o, fallback);
}

// "a,,b," split at ',' gives "a", "", "b" and "". A part reading "null" is kept; only a whole text
// of "null" gives an empty list.
std::vector<std::string> CollectionExtensions::ToStringList(std::string_view s, char separator) {
    std::vector<std::string> out;
    if (separator == '\0' || IsNullOrEmpty(s)) return out;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = s.find(separator, begin);
        if (end == std::string_view::npos) {
            out.emplace_back(s.substr(begin));
            break;
        }
        out.emplace_back(s.substr(begin, end - begin));
        begin = end + 1;
    }
    return out;
}

// ToList leaves out empty and "null" parts, so positions can shift against ToStringList: "1,,x,3"
// read by ToIntList gives 1, 0, 3.
std::vector<bool> CollectionExtensions::ToBoolList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return BoolValue(p, false); }, separator);
}
std::vector<float> CollectionExtensions::ToFloatList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return FloatValue(p, 0.0f); }, separator);
}
std::vector<double> CollectionExtensions::ToDoubleList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return DoubleValue(p, 0.0); }, separator);
}
std::vector<std::int8_t> CollectionExtensions::ToSbyteList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return SbyteValue(p, 0); }, separator);
}
std::vector<std::int16_t> CollectionExtensions::ToShortList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return ShortValue(p, 0); }, separator);
}
std::vector<std::int32_t> CollectionExtensions::ToIntList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return IntValue(p, 0); }, separator);
}
std::vector<std::int64_t> CollectionExtensions::ToLongList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return LongValue(p, 0); }, separator);
}
std::vector<std::uint8_t> CollectionExtensions::ToByteList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return ByteValue(p, 0); }, separator);
}
std::vector<std::uint16_t> CollectionExtensions::ToUshortList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return UshortValue(p, 0); }, separator);
}
std::vector<std::uint32_t> CollectionExtensions::ToUintList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return UintValue(p, 0); }, separator);
}
std::vector<std::uint64_t> CollectionExtensions::ToUlongList(std::string_view s, char separator) {
    return ToList(s, [](std::string_view p) { return UlongValue(p, 0); }, separator);
}

// The state is saved in the initializer list, before InitState in the body overwrites it.
CollectionExtensions::SeedScope::SeedScope(std::optional<int> seed) : saved_(engine::Random::state()) {
    // Without a seed: the UTC clock's ticks, cut to 32 bits.
    engine::Random::InitState(
        seed ? *seed : static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(DateTime::UtcNow().Ticks()))));
}

// Runs on each way out of the shuffle, including a swap that throws, so later draws elsewhere
// continue the old sequence.
CollectionExtensions::SeedScope::~SeedScope() { engine::Random::SetState(saved_); }

}  // namespace Velmora::Util
