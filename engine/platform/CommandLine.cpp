/*
 * Walks argv with one cursor: Next() puts it on a flag, and a reader then moves it over that
 * flag's value, so the following Next() lands on the next flag. Text, Integer, Number and Size
 * fetch through Value(), then parse and check the range, and report a misfit through Bad(). Next()
 * has to come before a reader, because the error texts are built from the flag it stored.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Gives the shortest fixed-point text that reads back as the same double, so 0.5 prints as 0.5 and
// not as 0.500000.
std::string Fixed(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

bool CommandLine::ParseInteger(std::string_view text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    // The pointer check makes the whole text count: "12x" parses as 12 but stops at the x and is
    // refused. By then out already holds 12, so it means something only when the result is true.
    return result.ec == std::errc() && result.ptr == end;
}

bool CommandLine::ParseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out, std::chars_format::general);
    // from_chars itself accepts "inf" and "nan", so they have to be turned away here.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool CommandLine::Next() {
    // index_ starts at 0, so the first step skips the program name.
    if (++index_ >= argc_) return false;
    flag_ = argv_[index_];
    return true;
}

bool CommandLine::Value(std::string_view& text) {
    if (index_ + 1 >= argc_) {
        error_ = std::string(flag_) + " needs a value";
        return false;
    }
    text = argv_[++index_];
    if (text.empty()) {
        error_ = std::string(flag_) + " needs a value that is not empty";
        return false;
    }
    return true;
}

bool CommandLine::Text(std::string& out) {
    std::string_view text;
    if (!Value(text)) return false;
    out = std::string(text);
    return true;
}

bool CommandLine::Integer(std::int64_t low, std::int64_t high, std::int64_t& out) {
    std::string_view text;
    if (!Value(text)) return false;
    if (!ParseInteger(text, out) || out < low || out > high) {
        return Bad(text, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return true;
}

bool CommandLine::Number(double low, bool lowIncluded, double high, double& out) {
    std::string_view text;
    if (!Value(text)) return false;
    if (!ParseNumber(text, out) || out < low || (!lowIncluded && out == low) || out > high) {
        return Bad(text, std::string("a number ") + (lowIncluded ? "from " : "more than ") + Fixed(low) +
                             (lowIncluded ? " to " : " and up to ") + Fixed(high));
    }
    return true;
}

bool CommandLine::Size(int low, int high, int& width, int& height) {
    std::string_view text;
    if (!Value(text)) return false;
    const std::size_t x = text.find('x');
    std::int64_t w = 0, h = 0;
    // npos is tested first because npos + 1 would wrap to 0. "640x480" splits at 3 into 640 and
    // 480; a second x, as in "1x2x3", stays in the right part and fails its parse.
    if (x == std::string_view::npos || !ParseInteger(text.substr(0, x), w) || !ParseInteger(text.substr(x + 1), h) ||
        w < low || w > high || h < low || h > high) {
        return Bad(text, "WIDTHxHEIGHT, each a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high));
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool CommandLine::Bad(std::string_view text, const std::string& what) {
    error_ = "bad value " + Quoted(text) + " for " + std::string(flag_) + ": " + what;
    return false;
}

bool CommandLine::Unknown() {
    error_ = "unknown option " + Quoted(flag_);
    return false;
}

}  // namespace engine
