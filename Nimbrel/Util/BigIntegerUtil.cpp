/*
 * Converts big integers to short unit text and back. Writing picks the unit from the count of
 * decimal digits and keeps the first three; reading gathers digits and unit weight in one pass,
 * then scales by a power of ten. The round trip loses cut digits: 1234 becomes "1.23A", which
 * reads as 1230.
 */
#include "Nimbrel/Util/BigIntegerUtil.h"

#include "engine/core/Debug.h"

namespace Velmora::Util {

namespace {

// The 0 returned here equals the result of reading "0", so only the log tells them apart.
mpz_class Rejected(std::string_view str) {
    engine::Debug::LogWarning("[ParseFromDigitString] Is Not Unit String!\n\nValue: " + std::string(str));
    return 0;
}

}  // namespace

std::string BigIntegerUtil::UnitLetters(std::int64_t k) {
    std::string unit;
    while (k > 0) {
        // Taking 1 off k first makes 26 give "Z" and 27 give "AA"; a k of 0 or less gives empty
        // text.
        unit.insert(unit.begin(), static_cast<char>(ALPHABET_START_CHAR + (k - 1) % ALPHABET_COUNT));
        k = (k - 1) / ALPHABET_COUNT;
    }
    return unit;
}

std::string BigIntegerUtil::ToUnitString(const mpz_class& self) {
    if (sgn(self) < 0) return "-" + ToUnitString(-self);
    const std::string s = self.get_str(10);
    if (s.size() < 4) return s;
    const std::size_t length = s.size();
    const std::string unit = UnitLetters(static_cast<std::int64_t>((length - 1) / 3));
    // One to three digits stand before the point: 12345 has five, so two lead and the text is
    // "12.3A".
    switch ((length - 1) % 3 + 1) {
        case 3:
            return s.substr(0, 3) + unit;
        case 2:
            return s.substr(0, 2) + "." + s[2] + unit;
        default:
            return s.substr(0, 1) + "." + s.substr(1, 2) + unit;
    }
}

mpz_class BigIntegerUtil::ParseFromUnitString(std::string_view str) {
    if (str.empty()) return 0;
    // The sign ToUnitString writes for negative values.
    const bool negative = str.front() == '-';
    const std::string_view body = negative ? str.substr(1) : str;

    std::string digits;
    bool pointSeen = false;
    int digitsAfterPoint = 0;
    std::int64_t unitWeight = 0;
    bool hasUnit = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c >= 'A' && c <= 'Z') {
            if (i == 0) return Rejected(str);
            // The rest of the text is the unit: capital letters only, weight bounded
            // as it is read so that no text asks for an unbounded number of digits.
            hasUnit = true;
            for (std::size_t j = i; j < body.size(); ++j) {
                const char u = body[j];
                if (u < 'A' || u > 'Z') return Rejected(str);
                // Reverses UnitLetters with A as 1, so "AA" is 1 * 26 + 1 = 27.
                unitWeight = unitWeight * ALPHABET_COUNT + (u - (ALPHABET_START_CHAR - 1));
                if (unitWeight > MAX_UNIT_WEIGHT) return Rejected(str);
            }
            break;
        }
        if (c == '.') {
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            digits.push_back(c);
            // The limit of three digits also keeps 3 - digitsAfterPoint below from going negative.
            if (digits.size() >= 4) return Rejected(str);
            if (pointSeen) ++digitsAfterPoint;
        } else {
            return Rejected(str);
        }
    }

    if (digits.empty() && !hasUnit) {
        engine::Debug::LogWarning("[ParseFromDigitString] Failed to Parse!\n\nValue: " + std::string(str));
        return 0;
    }
    // A point only ever stands before a unit.
    if (pointSeen && !hasUnit) return Rejected(str);

    mpz_class value;
    if (!digits.empty()) value.set_str(digits, 10);
    if (unitWeight > 0) {
        // Digits after the point use up zeros of the unit: "12.3A" holds 123 and needs 3 - 1 = 2,
        // giving 12300.
        const unsigned long zeros = static_cast<unsigned long>(3 - digitsAfterPoint) +
                                    3ul * static_cast<unsigned long>(unitWeight - 1);
        mpz_class scale;
        mpz_ui_pow_ui(scale.get_mpz_t(), 10, zeros);
        value *= scale;
    }
    // Negating a GMP value yields an expression object, so the cast gives both branches one type.
    return negative ? mpz_class(-value) : value;
}

}  // namespace Velmora::Util
