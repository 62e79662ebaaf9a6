#pragma once

#include <vector>

#include "engine/ui/TextMarkup.h"

namespace engine {

class Font;

// Breaks styled runs into lines with a font's metrics.
class TextLayout {
public:
    struct Line {
        std::vector<TextRun> runs;
        // Trailing spaces left out.
        float width = 0.0f;
        float height = 0.0f;
    };
    struct Result {
        std::vector<Line> lines;
        // Widest line and the sum of the line heights.
        float width = 0.0f;
        float height = 0.0f;
    };

    // maxWidth <= 0 or infinite: only line breaks in the text end lines.
    // Otherwise lines wrap at spaces, between wide (CJK) glyphs, or inside a
    // word that is wider than the line by itself. lineSpacing and
    // characterSpacing are in hundredths of the font size, added per line and
    // per glyph.
    static Result Layout(const std::vector<TextRun>& runs, const Font& font, float baseFontSize, float maxWidth,
                         float lineSpacing = 0.0f, float characterSpacing = 0.0f);
};

}  // namespace engine
