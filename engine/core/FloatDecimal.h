#pragma once

#include <charconv>
#include <cstdlib>

namespace engine {

// The double nearest to the shortest decimal that reads back as `v`
// (0.2f gives 0.2, not 0.20000000298...): the value as it was written.
inline double DecimalValue(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf) - 1, v);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace engine
