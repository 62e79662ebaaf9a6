/*
 * Turns label text with inline markup into runs of styled text plus the plain text a reader sees.
 * Parse walks the input once, collecting characters into a current run; at each "<" it looks for a
 * nearby ">" and hands the text between to ParseTag, which accepts or rejects it without side
 * effects on the run. An accepted tag first flushes the collected text, then changes the style
 * through a stack of colours, a stack of sizes and two depth counters. Rejected brackets stay in
 * the text as ordinary characters.
 */
#include "engine/ui/TextMarkup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Upper limit for the final size of a size tag, checked after percentages and em values are worked
// out.
constexpr float kMaxFontSize = 10000.0f;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one pair of enclosing quotes. A quote on one side only, or a lone quote character, is
// left in place, so the value then fails to parse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Accepts plain decimal numbers and leaves out untouched on failure. The character check comes
// first because strtof would also take leading spaces, exponents, hex, "inf" and "nan".
bool ParseNumber(std::string_view s, float& out) {
    if (s.empty() || s.size() > 16) return false;
    for (char c : s) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+')) return false;
    }
    const std::string copy(s);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    // The whole string must be consumed: "1.2.3" passes the character check, but strtof stops at
    // the second dot.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

enum class TagKind { Color, Bold, Italic, Size };

// One parsed tag. The color and size fields carry a value only for opening tags of the matching
// kind.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0.0f;
};

// Reads "name[=value]" from the text between the brackets.
bool ParseTag(std::string_view body, float currentSize, float baseSize, Tag& tag) {
    if (body.empty()) return false;
    tag.closing = body.front() == '/';
    if (tag.closing) body.remove_prefix(1);
    // Without "=" the position is npos, so the substr below takes the whole body as the name.
    // Keeping hasValue apart distinguishes "color" from "color=", whose value is empty.
    const std::size_t eq = body.find('=');
    std::string_view name = body.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    const bool hasValue = eq != std::string_view::npos;

    if (EqualsNoCase(name, "b")) {
        if (hasValue) return false;
        tag.kind = TagKind::Bold;
        return true;
    }
    if (EqualsNoCase(name, "i")) {
        if (hasValue) return false;
        tag.kind = TagKind::Italic;
        return true;
    }
    if (EqualsNoCase(name, "color")) {
        tag.kind = TagKind::Color;
        // A closing tag must be bare: "/color" is accepted, "/color=red" is not a tag.
        if (tag.closing) return !hasValue;
        return hasValue && TextMarkup::TryParseColor(Unquote(value), tag.color);
    }
    if (EqualsNoCase(name, "size")) {
        tag.kind = TagKind::Size;
        if (tag.closing) return !hasValue;
        if (!hasValue) return false;
        value = Unquote(value);
        float number = 0.0f;
        auto endsWith = [&](std::string_view suffix) {
            // The value must be longer than the suffix, so a lone "%" or "px" is not taken as a
            // unit with an empty number.
            return value.size() > suffix.size() && EqualsNoCase(value.substr(value.size() - suffix.size()), suffix);
        };
        if (endsWith("%")) {
            if (!ParseNumber(value.substr(0, value.size() - 1), number)) return false;
            // Percentages build on the enclosing size: with a base of 20, "150%" gives 30, and
            // another "150%" nested inside gives 45.
            number = currentSize * number / 100.0f;
        } else if (endsWith("em")) {
            if (!ParseNumber(value.substr(0, value.size() - 2), number)) return false;
            // An em counts from the label's base size, so "1.5em" at base 20 is 30 at any nesting
            // level.
            number = baseSize * number;
        } else if (endsWith("px")) {
            if (!ParseNumber(value.substr(0, value.size() - 2), number)) return false;
        } else {
            if (!ParseNumber(value, number)) return false;
        }
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // sizes.
        if (!(number > 0.0f) || number > kMaxFontSize) return false;
        tag.size = number;
        return true;
    }
    return false;
}

}  // namespace

bool TextMarkup::TryParseColor(std::string_view value, Color& color) {
    if (value.empty()) return false;
    if (value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Every digit is checked before the lambdas below use HexDigit, so they never compute with
        // its -1.
        for (char c : hex) {
            if (HexDigit(c) < 0) return false;
        }
        auto pair = [&](std::size_t i) { return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        // Multiplying by 17 repeats the digit: 8 becomes 136, the same as "88", and f becomes 255.
        auto single = [&](std::size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
        switch (hex.size()) {
            case 3:
                color = Color(single(0), single(1), single(2), 1.0f);
                return true;
            case 4:
                color = Color(single(0), single(1), single(2), single(3));
                return true;
            case 6:
                color = Color(pair(0), pair(2), pair(4), 1.0f);
                return true;
            case 8:
                color = Color(pair(0), pair(2), pair(4), pair(6));
                return true;
            default:
                return false;
        }
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", Color(1.0f, 0.0f, 0.0f, 1.0f)},          {"green", Color(0.0f, 1.0f, 0.0f, 1.0f)},
        {"blue", Color(0.0f, 0.0f, 1.0f, 1.0f)},         {"black", Color(0.0f, 0.0f, 0.0f, 1.0f)},
        {"white", Color(1.0f, 1.0f, 1.0f, 1.0f)},        {"yellow", Color(1.0f, 1.0f, 0.0f, 1.0f)},
        {"orange", Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)}, {"purple", Color(160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1.0f)},
    };
    for (const Named& n : kNames) {
        if (EqualsNoCase(value, n.name)) {
            color = n.color;
            return true;
        }
    }
    return false;
}

// Style changes nest through the stacks and counters below, whose empty or zero state means the
// label's own style. Runs come out in text order and none is empty, so empty input yields no runs.
TextMarkup::Result TextMarkup::Parse(std::string_view text, const Color& baseColor, float baseFontSize, bool bold,
                                     bool italic, bool richText) {
    Result result;
    TextRun current;
    current.color = baseColor;
    current.fontSize = baseFontSize;
    current.bold = bold;
    current.italic = italic;

    // Ends the current run but keeps its style for the text that follows. Joining equal neighbours
    // means "a<b></b>b" gives one run "ab" rather than two.
    auto flush = [&]() {
        if (current.text.empty()) return;
        if (!result.runs.empty() && result.runs.back().SameStyle(current)) {
            result.runs.back().text += current.text;
        } else {
            result.runs.push_back(current);
        }
        current.text.clear();
    };

    if (!richText) {
        current.text.assign(text);
        result.visibleText.assign(text);
        flush();
        return result;
    }

    std::vector<Color> colors;
    std::vector<float> sizes;
    int boldDepth = 0;
    int italicDepth = 0;
    result.visibleText.reserve(text.size());

    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '<') {
            // A tag ends at the first '>' before any other '<', within the length limit.
            std::size_t end = std::string_view::npos;
            // The last index examined is pos + 1 + kMaxTagLength, which leaves room for exactly
            // kMaxTagLength characters between the brackets.
            const std::size_t limit = std::min(text.size(), pos + 2 + kMaxTagLength);
            for (std::size_t j = pos + 1; j < limit; ++j) {
                if (text[j] == '>') {
                    end = j;
                    break;
                }
                // Another "<" ends the search, so in "1 < <b>2" the first bracket becomes text and
                // the second still gets its own chance as a tag.
                if (text[j] == '<') break;
            }
            Tag tag{};
            const float currentSize = sizes.empty() ? baseFontSize : sizes.back();
            if (end != std::string_view::npos &&
                ParseTag(text.substr(pos + 1, end - pos - 1), currentSize, baseFontSize, tag)) {
                // The text collected so far belongs to the old style, so it must be flushed before
                // the switch changes current.
                flush();
                switch (tag.kind) {
                    case TagKind::Color:
                        if (tag.closing) {
                            if (!colors.empty()) colors.pop_back();
                        } else {
                            Color col = tag.color;
                            // With a label alpha of 0.5, an opaque tag colour is drawn at 0.5 and
                            // one of 0.25 stays at 0.25, so fading the label also fades its
                            // coloured parts.
                            col.a = std::min(col.a, baseColor.a);
                            colors.push_back(col);
                        }
                        current.color = colors.empty() ? baseColor : colors.back();
                        break;
                    case TagKind::Size:
                        if (tag.closing) {
                            if (!sizes.empty()) sizes.pop_back();
                        } else {
                            sizes.push_back(tag.size);
                        }
                        current.fontSize = sizes.empty() ? baseFontSize : sizes.back();
                        break;
                    case TagKind::Bold:
                        // The floor of zero keeps a stray closing tag from cancelling a later
                        // opening one. A label that is bold by itself stays bold whatever the
                        // depth.
                        boldDepth = tag.closing ? std::max(0, boldDepth - 1) : boldDepth + 1;
                        current.bold = bold || boldDepth > 0;
                        break;
                    case TagKind::Italic:
                        italicDepth = tag.closing ? std::max(0, italicDepth - 1) : italicDepth + 1;
                        current.italic = italic || italicDepth > 0;
                        break;
                }
                pos = end + 1;
                continue;
            }
        }
        // A "<" that starts no valid tag also lands here and advances by one character, so the
        // rest of the rejected bracket is scanned normally.
        current.text.push_back(c);
        result.visibleText.push_back(c);
        ++pos;
    }
    flush();
    return result;
}

std::string TextMarkup::StripTags(std::string_view text) {
    return Parse(text, Color::white(), 1.0f).visibleText;
}

}  // namespace engine
