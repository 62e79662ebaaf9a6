#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Reads a program's arguments flag by flag. A flag's value is the argument
// after it, which must be there and not be empty; each reader checks it and,
// when it does not fit, returns false and leaves an error that names the flag:
// "--x needs a value", "bad value '7' for --x: a whole number from 1 to 5".
class CommandLine {
public:
    CommandLine(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    // Moves to the next flag; false after the last argument.
    bool Next();
    std::string_view flag() const { return flag_; }
    const std::string& error() const { return error_; }

    // The value as it is.
    bool Value(std::string_view& text);
    bool Text(std::string& out);
    // A whole number in decimal digits (an optional leading '-') in [low, high].
    bool Integer(std::int64_t low, std::int64_t high, std::int64_t& out);
    // A finite decimal number ("0.5", "1e-3"; no "inf", "nan" or spaces) from
    // `low` (or more than it) up to `high`.
    bool Number(double low, bool lowIncluded, double high, double& out);
    // WIDTHxHEIGHT, each a whole number in [low, high].
    bool Size(int low, int high, int& width, int& height);

    // Sets the error for a value that is wrong for a reason of the caller's; false.
    bool Bad(std::string_view text, const std::string& what);
    // Sets the error for a flag no one knows; false.
    bool Unknown();

    static bool ParseInteger(std::string_view text, std::int64_t& out);
    static bool ParseNumber(std::string_view text, double& out);

private:
    int argc_;
    const char* const* argv_;
    int index_ = 0;
    std::string_view flag_;
    std::string error_;
};

}  // namespace engine
