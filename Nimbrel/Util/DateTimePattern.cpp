/*
 * Parses and writes date-time text by a custom or standard pattern. Both directions first turn the
 * pattern into the same list of tokens, each a run of one pattern letter or a stretch of literal
 * text. Parsing walks the tokens along the input with a Reader that collects the parts, then fills
 * in missing parts, applies AM or PM and lets DateTime check the date. Formatting walks the tokens
 * and appends text. Results go to the caller only after every step has succeeded.
 */
#include "Nimbrel/Util/DateTimePattern.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Velmora::Util {

namespace {

// For a field, letter and count describe the run, so "yyyy" is 'y' with 4; literal is filled only
// when letter is 0.
struct Token {
    char letter = 0;  // 0: literal text
    int count = 0;
    std::string literal;
};

// z and K are included so that Tokenize can refuse them; otherwise they would pass as literal
// text.
bool IsPatternLetter(char c) {
    switch (c) {
        case 'd': case 'f': case 'F': case 'g': case 'h': case 'H': case 'K':
        case 'm': case 'M': case 's': case 't': case 'y': case 'z':
            return true;
        default:
            return false;
    }
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII letters are folded, so other bytes in names must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Joins neighbouring literals into one token, which also means Read does not skip white space
// between them.
void AddLiteral(std::vector<Token>& tokens, std::string_view text) {
    if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({});
    tokens.back().literal.append(text);
}

// The pattern as fields and literal runs; false for a malformed or unsupported one.
bool Tokenize(std::string_view pattern, const DateTimeFormatInfo& info, std::vector<Token>& tokens) {
    if (pattern.empty()) return false;
    // A single character is always looked up as a standard format. The day alone therefore has to
    // be written "%d", which has two characters and goes on to the loop.
    if (pattern.size() == 1) {
        const std::string_view standard = info.StandardPattern(pattern[0]);
        if (standard.empty()) return false;
        pattern = standard;
    }
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (IsPatternLetter(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            const int count = static_cast<int>(j - i);
            if (c == 'z' || c == 'K') return false;
            // A tick is the seventh decimal of a second, so more fraction digits could not be
            // stored.
            if ((c == 'f' || c == 'F') && count > 7) return false;
            tokens.push_back({c, count, {}});
            i = j;
        } else if (c == '/') {
            AddLiteral(tokens, info.dateSeparator);
            ++i;
        } else if (c == ':') {
            AddLiteral(tokens, info.timeSeparator);
            ++i;
        } else if (c == '\'' || c == '"') {
            std::string text;
            std::size_t j = i + 1;
            for (; j < pattern.size() && pattern[j] != c; ++j) {
                // A backslash inside quotes takes the next character as it is, so the closing
                // quote character can appear in the text.
                if (pattern[j] == '\\') {
                    if (++j == pattern.size()) return false;
                }
                text.push_back(pattern[j]);
            }
            if (j == pattern.size()) return false;  // no closing quote
            AddLiteral(tokens, text);
            i = j + 1;
        } else if (c == '\\') {
            if (i + 1 == pattern.size()) return false;
            AddLiteral(tokens, pattern.substr(i + 1, 1));
            i += 2;
        } else if (c == '%') {
            if (i + 1 == pattern.size() || pattern[i + 1] == '%') return false;
            const char next = pattern[i + 1];
            if (IsPatternLetter(next)) {
                if (next == 'z' || next == 'K') return false;
                // Only one letter is taken, whatever follows: "%dd" gives two separate 'd' tokens
                // of count 1, not one "dd".
                tokens.push_back({next, 1, {}});
            } else if (next == '/' || next == ':') {
                AddLiteral(tokens, next == '/' ? info.dateSeparator : info.timeSeparator);
            } else {
                AddLiteral(tokens, pattern.substr(i + 1, 1));
            }
            i += 2;
        } else {
            AddLiteral(tokens, pattern.substr(i, 1));
            ++i;
        }
    }
    return true;
}

// Reads the input once from left to right, with pos_ as the next unread character. It never goes
// back to try a shorter match: a failed token fails the whole read. It keeps a view of the text
// and a reference to the culture data, so both must outlive it.
class Reader {
    static constexpr std::int64_t kSaturated = 1'000'000'000'000;

public:
    Reader(std::string_view text, const DateTimeFormatInfo& info, DateTimeStyles styles)
        : text_(text), info_(info), innerWhite_(HasStyle(styles, DateTimeStyles::AllowInnerWhite)) {}

    bool Read(const std::vector<Token>& tokens, bool leadingWhite, bool trailingWhite) {
        if (leadingWhite) SkipWhite();
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            // Skipped before the first token, so white space at the start stays under its own flag
            // here.
            if (innerWhite_ && t > 0) SkipWhite();
            if (!ReadToken(tokens[t])) return false;
        }
        if (trailingWhite || innerWhite_) SkipWhite();
        // Text left over after the last token is a mismatch.
        return pos_ == text_.size();
    }

    // -1 means not read. Zero cannot serve for that, as it is a valid hour, minute, second or
    // fraction.
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    std::int64_t fraction = -1;
    int timeMark = -1;  // 0 AM, 1 PM
    int dayOfWeek = -1;

private:
    void SkipWhite() {
        while (pos_ < text_.size() && IsWhite(text_[pos_])) ++pos_;
    }

    // Between min and max digits.
    bool Digits(int min, int max, std::int64_t& value) {
        int n = 0;
        value = 0;
        // Takes as many digits as allowed: with pattern "dM" the text "112" reads as day 11, month
        // 2.
        while (n < max && pos_ < text_.size() && IsDigit(text_[pos_])) {
            // Long runs (leading zeros of a wide year) saturate instead of overflowing.
            if (value < kSaturated) value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++n;
        }
        return n >= min;
    }
    // One or two digits for a single letter, exactly two for more.
    bool Field(int count, std::int64_t& value) { return count == 1 ? Digits(1, 2, value) : Digits(2, 2, value); }

    template <class T>
    static bool Set(T& slot, std::int64_t value) {
        // A part that appears twice must agree. 'h' and 'H' share the hour slot, so "HH h" rejects
        // "14 2", although both mean the same time.
        if (slot != -1 && slot != static_cast<T>(value)) return false;
        slot = static_cast<T>(value);
        return true;
    }

    bool MatchIgnoreCase(std::string_view word) {
        // pos_ never passes the end of the text, so the unsigned subtraction cannot wrap. An empty
        // word counts as no match.
        if (word.empty() || text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (Lower(text_[pos_ + i]) != Lower(word[i])) return false;
        }
        pos_ += word.size();
        return true;
    }

    // The index of the longest name that matches here, or -1.
    template <std::size_t N>
    int MatchName(const std::array<std::string, N>& names) {
        int best = -1;
        std::size_t bestLength = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t start = pos_;
            if (MatchIgnoreCase(names[i]) && names[i].size() > bestLength) {
                best = static_cast<int>(i);
                bestLength = names[i].size();
            }
            // Each name is tried from the same place; the position moves on only once the longest
            // match is known.
            pos_ = start;
        }
        pos_ += bestLength;
        return best;
    }

    bool ReadToken(const Token& token) {
        std::int64_t v = 0;
        switch (token.letter) {
            case 0: return ReadLiteral(token.literal);
            case 'y':
                if (token.count <= 2) {
                    if (!Field(token.count, v)) return false;
                } else if (!Digits(token.count, token.count, v)) {
                    return false;
                }
                // Only one- and two-letter years go through the culture's window; longer ones are
                // taken as written.
                if (token.count <= 2) v = FourDigitYear(v);
                return v <= 9999 && Set(year, v);
            case 'M':
                // Only the number's own range is checked here; whether the month has such a day is
                // settled later by TryCreate.
                if (token.count <= 2) return Field(token.count, v) && v >= 1 && v <= 12 && Set(month, v);
                v = MatchName(token.count == 3 ? info_.abbreviatedMonthNames : info_.monthNames);
                // Names are indexed from 0 and months from 1, so "March" at index 2 gives 3.
                return v >= 0 && Set(month, v + 1);
            case 'd':
                if (token.count <= 2) return Field(token.count, v) && v >= 1 && v <= 31 && Set(day, v);
                v = MatchName(token.count == 3 ? info_.abbreviatedDayNames : info_.dayNames);
                return v >= 0 && Set(dayOfWeek, v);
            // Runs longer than two letters behave like two, so "hhh" reads exactly two digits.
            case 'h': return Field(std::min(token.count, 2), v) && v >= 1 && v <= 12 && Set(hour, v);
            case 'H': return Field(std::min(token.count, 2), v) && v <= 23 && Set(hour, v);
            case 'm': return Field(std::min(token.count, 2), v) && v <= 59 && Set(minute, v);
            case 's': return Field(std::min(token.count, 2), v) && v <= 59 && Set(second, v);
            case 'f':
            case 'F': {
                const std::size_t start = pos_;
                if (!Digits(token.letter == 'f' ? token.count : 0, token.count, v)) return false;
                const auto digits = static_cast<int>(pos_ - start);
                // Only 'F' gets here with no digits; the fraction stays unset and later counts as
                // zero.
                if (digits == 0) return true;
                // Scales the digits to ticks: "25" is multiplied by ten five times and gives
                // 2500000, a quarter of a second.
                for (int i = digits; i < 7; ++i) v *= 10;
                return Set(fraction, v);
            }
            case 't': {
                int mark = -1;
                // A single 't' compares first letters only and consumes one character; longer runs
                // need the whole designator.
                if (token.count == 1) {
                    if (pos_ < text_.size()) {
                        const char c = Lower(text_[pos_]);
                        if (!info_.amDesignator.empty() && c == Lower(info_.amDesignator[0])) mark = 0;
                        else if (!info_.pmDesignator.empty() && c == Lower(info_.pmDesignator[0])) mark = 1;
                        if (mark >= 0) ++pos_;
                    }
                } else if (MatchIgnoreCase(info_.amDesignator)) {
                    mark = 0;
                } else if (MatchIgnoreCase(info_.pmDesignator)) {
                    mark = 1;
                }
                return mark >= 0 && Set(timeMark, mark);
            }
            // The era is checked and consumed but does not affect the date.
            case 'g': return MatchIgnoreCase(info_.eraName) || MatchIgnoreCase(info_.abbreviatedEraName);
            default: return false;
        }
    }

    bool ReadLiteral(std::string_view literal) {
        for (char c : literal) {
            // With inner white space allowed, a blank in the pattern matches any run of white
            // space, including none.
            if (innerWhite_ && IsWhite(c)) {
                SkipWhite();
                continue;
            }
            if (pos_ >= text_.size() || text_[pos_] != c) return false;
            ++pos_;
        }
        return true;
    }

    std::int64_t FourDigitYear(std::int64_t yy) const {
        const int max = info_.twoDigitYearMax;
        // With a maximum of 2029, 29 is not above 29 and gives 2029, while 30 is above it, drops a
        // century and gives 1930.
        return (max / 100 - (yy > max % 100 ? 1 : 0)) * 100 + yy;
    }

    std::string_view text_;
    const DateTimeFormatInfo& info_;
    bool innerWhite_;
    std::size_t pos_ = 0;
};

void Pad(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    // Adds leading zeros only; a value wider than the width is written in full.
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out.append(digits);
}

}  // namespace

bool DateTimePattern::TryParseExact(std::string_view text, std::string_view pattern, const DateTimeFormatInfo& info,
                                    DateTimeStyles styles, DateTime& out) {
    std::vector<Token> tokens;
    if (!Tokenize(pattern, info, tokens)) return false;
    Reader r(text, info, styles);
    if (!r.Read(tokens, HasStyle(styles, DateTimeStyles::AllowLeadingWhite),
                HasStyle(styles, DateTimeStyles::AllowTrailingWhite)))
        return false;

    // Missing parts: today's date (or the first day of year 1), the first month and day, midnight.
    if (r.month == -1 || r.day == -1) {
        if (r.year == -1) {
            if (HasStyle(styles, DateTimeStyles::NoCurrentDateDefault)) {
                r.year = r.month = r.day = 1;
            } else {
                const DateTime now = DateTime::UtcNow();
                r.year = now.Year();
                r.month = now.Month();
                r.day = now.Day();
            }
        } else {
            if (r.month == -1) r.month = 1;
            if (r.day == -1) r.day = 1;
        }
    }
    // Reached without a year only if month and day were both read. 29 February then fails in
    // TryCreate unless the current year is a leap year.
    if (r.year == -1) r.year = DateTime::UtcNow().Year();
    int hour = r.hour == -1 ? 0 : r.hour;
    if (r.timeMark == 0) {
        // 12 AM is midnight, so 12 becomes 0; an AM mark with an hour such as 14 contradicts
        // itself.
        if (hour > 12) return false;
        if (hour == 12) hour = 0;
    } else if (r.timeMark == 1) {
        // 1 PM becomes 13, 12 PM stays noon, and a 24-hour value such as 14 is left as it is.
        if (hour < 12) hour += 12;
    }
    DateTime value;
    if (!DateTime::TryCreate(r.year, r.month, r.day, hour, r.minute == -1 ? 0 : r.minute,
                             r.second == -1 ? 0 : r.second, r.fraction == -1 ? 0 : r.fraction, value))
        return false;
    // A weekday name never chooses the date; it only has to agree with it.
    if (r.dayOfWeek != -1 && value.DayOfWeek() != r.dayOfWeek) return false;
    out = value;
    return true;
}

bool DateTimePattern::TryFormat(const DateTime& value, std::string_view pattern, const DateTimeFormatInfo& info,
                                std::string& out) {
    std::vector<Token> tokens;
    if (!Tokenize(pattern, info, tokens)) return false;
    // Built apart from `out`, so a failure leaves the caller's string alone.
    std::string s;
    for (const Token& t : tokens) {
        const int n = t.count;
        switch (t.letter) {
            case 0: s.append(t.literal); break;
            case 'y':
                if (n <= 2) {
                    // For 2005, "y" writes 5 and "yy" writes 05, while "yyyyy" below writes 02005.
                    Pad(s, value.Year() % 100, n);
                } else {
                    Pad(s, value.Year(), n);
                }
                break;
            case 'M':
                if (n <= 2) {
                    Pad(s, value.Month(), n);
                } else {
                    s.append((n == 3 ? info.abbreviatedMonthNames : info.monthNames)[static_cast<std::size_t>(value.Month() - 1)]);
                }
                break;
            case 'd':
                if (n <= 2) {
                    Pad(s, value.Day(), n);
                } else {
                    s.append((n == 3 ? info.abbreviatedDayNames : info.dayNames)[static_cast<std::size_t>(value.DayOfWeek())]);
                }
                break;
            // Hours 0 and 12 are both written as 12, and 13 as 1.
            case 'h': Pad(s, value.Hour() % 12 == 0 ? 12 : value.Hour() % 12, std::min(n, 2)); break;
            case 'H': Pad(s, value.Hour(), std::min(n, 2)); break;
            case 'm': Pad(s, value.Minute(), std::min(n, 2)); break;
            case 's': Pad(s, value.Second(), std::min(n, 2)); break;
            case 'f':
            case 'F': {
                std::int64_t digits = value.FractionTicks();
                // Cuts digits off without rounding. With three letters 500000 ticks become 50, and
                // Pad restores the leading zero to give "050"; 'F' then shortens that to "05".
                for (int i = n; i < 7; ++i) digits /= 10;
                std::string text;
                Pad(text, digits, n);
                if (t.letter == 'F') {
                    while (!text.empty() && text.back() == '0') text.pop_back();
                    // Nothing to show: the separator before it goes too.
                    if (text.empty() && !s.empty() && s.back() == '.') s.pop_back();
                }
                s.append(text);
                break;
            }
            case 't': {
                const std::string& designator = value.Hour() < 12 ? info.amDesignator : info.pmDesignator;
                if (n == 1) {
                    if (!designator.empty()) s.push_back(designator[0]);
                } else {
                    s.append(designator);
                }
                break;
            }
            case 'g': s.append(info.eraName); break;
            default: return false;
        }
    }
    out = std::move(s);
    return true;
}

}  // namespace Velmora::Util
