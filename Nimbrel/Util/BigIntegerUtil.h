#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Velmora::Util {

// Short text of big amounts: three significant digits and a unit of capital
// letters, one letter step per factor of 1000 ("1.23A" for 1234, "1.00AA" for
// 10^81). Digits past the third are cut off, never rounded.
class BigIntegerUtil {
public:
    static constexpr int ALPHABET_START_CHAR = 65;
    static constexpr int ALPHABET_COUNT = 26;
    // Largest unit weight a text may name: 1000^33333 is a number of 100,000 digits.
    static constexpr std::int64_t MAX_UNIT_WEIGHT = 33333;

    // A negative value is "-" followed by the text of its magnitude.
    static std::string ToUnitString(const mpz_class& self);
    // Reads a text made by ToUnitString. Anything else logs a warning and gives 0.
    static mpz_class ParseFromUnitString(std::string_view str);

    // The letters of unit weight k >= 1, in bijective base 26 (1 = "A", 27 = "AA", 702 = "ZZ").
    static std::string UnitLetters(std::int64_t k);
};

}  // namespace Velmora::Util
