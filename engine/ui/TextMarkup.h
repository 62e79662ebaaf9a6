#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A stretch of visible text in one style.
struct TextRun {
    std::string text;
    Color color;
    float fontSize = 0.0f;
    bool bold = false;
    bool italic = false;

    bool SameStyle(const TextRun& o) const {
        return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b && color.a == o.color.a &&
               fontSize == o.fontSize && bold == o.bold && italic == o.italic;
    }
};

// The rich-text markup of labels.
//
// Tags (names in any case, values in optional double quotes):
//   <color=#rgb> <color=#rgba> <color=#rrggbb> <color=#rrggbbaa> <color=red>
//     (red, green, blue, black, white, yellow, orange, purple) ... </color>
//   <b> ... </b>   <i> ... </i>
//   <size=24> <size=24px> <size=150%> <size=1.5em> ... </size>
// A tag colour replaces the label colour; its alpha is capped by the label's.
// Tags nest; a closing tag ends the innermost tag of its kind and a closing
// tag with none open is dropped; tags left open run to the end. Anything
// else in angle brackets - unknown names, bad values ("<color=#12>"), a "<"
// without its ">" - is shown as plain text.
class TextMarkup {
public:
    struct Result {
        std::vector<TextRun> runs;
        // The text without its tags.
        std::string visibleText;
    };

    // Longest text between "<" and ">" that can be a tag.
    static constexpr std::size_t kMaxTagLength = 128;

    static Result Parse(std::string_view text, const Color& baseColor, float baseFontSize, bool bold = false,
                        bool italic = false, bool richText = true);
    // Only the visible text.
    static std::string StripTags(std::string_view text);
    // #rgb, #rgba, #rrggbb, #rrggbbaa or one of the names above; false leaves color alone.
    static bool TryParseColor(std::string_view value, Color& color);
};

}  // namespace engine
