// libFuzzer target: the kit's text-to-number parsers. Every parser reads the
// input; the results must not depend on surrounding white space, and a value
// read by a narrower parser must be read alike by the wider ones.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Nimbrel/Util/Extensions/CollectionExtensions.h"
#include "tests/fuzz/FuzzSupport.h"

using Velmora::Util::CollectionExtensions;

namespace {

// Fallbacks no valid text of these lengths gives by chance.
constexpr std::int64_t kLongFallback = 0x5EED5EED5EED5EEDLL;
constexpr std::uint64_t kUlongFallback = 0xFEEDFACEFEEDFACEULL;
constexpr double kDoubleFallback = -0.000123456789e-300;

bool SameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string padded = " \t" + std::string(text) + "\r\n ";

    const std::int64_t l = CollectionExtensions::LongValue(text, kLongFallback);
    const std::uint64_t ul = CollectionExtensions::UlongValue(text, kUlongFallback);
    const double d = CollectionExtensions::DoubleValue(text, kDoubleFallback);
    const float f = CollectionExtensions::FloatValue(text, 1.5e-41f);
    const bool b = CollectionExtensions::BoolValue(text, false);
    FUZZ_CHECK(CollectionExtensions::LongValue(padded, kLongFallback) == l);
    FUZZ_CHECK(CollectionExtensions::UlongValue(padded, kUlongFallback) == ul);
    FUZZ_CHECK(SameDouble(CollectionExtensions::DoubleValue(padded, kDoubleFallback), d));
    FUZZ_CHECK(SameDouble(CollectionExtensions::FloatValue(padded, 1.5e-41f), f));
    FUZZ_CHECK(CollectionExtensions::BoolValue(padded, false) == b);

    // An integer text is a number text too, and every narrower reading agrees.
    if (l != kLongFallback) {
        FUZZ_CHECK(CollectionExtensions::LongValue(std::to_string(l), 0) == l);
        FUZZ_CHECK(d == static_cast<double>(l));
        const std::int32_t i = CollectionExtensions::IntValue(text, 7);
        if (l >= INT32_MIN && l <= INT32_MAX) FUZZ_CHECK(i == l);
        if (l >= 0) FUZZ_CHECK(ul == static_cast<std::uint64_t>(l));
    }
    if (ul != kUlongFallback) FUZZ_CHECK(CollectionExtensions::UlongValue(std::to_string(ul), 1) == ul);
    // A finite float reading has a double reading of the same text.
    if (std::isfinite(f) && f != 1.5e-41f) FUZZ_CHECK(d != kDoubleFallback);

    // Lists: every part that is not null-or-empty gives one element.
    const auto parts = CollectionExtensions::ToStringList(text, ',');
    std::size_t kept = 0;
    for (const auto& p : parts) kept += CollectionExtensions::IsNullOrEmpty(p) ? 0 : 1;
    FUZZ_CHECK(CollectionExtensions::ToDoubleList(text, ',').size() == kept);
    FUZZ_CHECK(CollectionExtensions::ToSbyteList(text, ',').size() == kept);
    return 0;
}
