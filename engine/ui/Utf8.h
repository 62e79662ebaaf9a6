#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 decoding that never fails: a malformed sequence reads as U+FFFD and
// moves on by one byte.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point at pos; pos moves past it.
    static char32_t Next(std::string_view text, std::size_t& pos);
    static void Append(std::string& out, char32_t codePoint);
    // Number of code points.
    static std::size_t Length(std::string_view text);
    // The first `count` code points.
    static std::string_view Prefix(std::string_view text, std::size_t count);
};

}  // namespace engine
