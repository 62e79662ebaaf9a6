// libFuzzer target: the unit text of big amounts. The input is read as unit
// text; whatever it gives must format back to a text that reads as the same
// value without a warning (a value read from text never has more than three
// significant digits, so formatting cuts nothing off).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Nimbrel/Util/BigIntegerUtil.h"
#include "engine/core/Debug.h"
#include "tests/fuzz/FuzzSupport.h"

using Velmora::Util::BigIntegerUtil;

namespace {

int warnings = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogType type, std::string_view) {
        if (type == engine::LogType::Warning) ++warnings;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    warnings = 0;
    const mpz_class value = BigIntegerUtil::ParseFromUnitString(text);
    const int parseWarnings = warnings;
    FUZZ_CHECK(parseWarnings <= 1);
    FUZZ_CHECK(parseWarnings == 0 || value == 0);
    // Bounded: three digits and at most MAX_UNIT_WEIGHT units of three zeros.
    FUZZ_CHECK(mpz_sizeinbase(value.get_mpz_t(), 10) <= 3 + 3 * BigIntegerUtil::MAX_UNIT_WEIGHT + 1);

    const std::string formatted = BigIntegerUtil::ToUnitString(value);
    warnings = 0;
    FUZZ_CHECK(BigIntegerUtil::ParseFromUnitString(formatted) == value);
    FUZZ_CHECK(warnings == 0);
    return 0;
}
