/*
 * Breaks styled runs into measured lines in three passes and keeps no state between calls. The
 * first flattens the runs into glyphs with advances, the second splits them greedily into index
 * ranges at newlines and the wrap width, and the third copies each range back into styled pieces
 * and measures it. Glyphs remember their run and byte range, so the passes share indices instead
 * of text.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

struct Glyph {
    char32_t cp;
    std::size_t run;
    std::size_t begin;  // byte range in the run's text
    std::size_t end;
    float advance;
    float size;
};

// Includes the ideographic space U+3000. A no-break space is not listed, so it gives no break
// opportunity here.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace

TextLayout::Result TextLayout::Layout(const std::vector<TextRun>& runs, const Font& font, float baseFontSize,
                                      float maxWidth, float lineSpacing, float characterSpacing) {
    std::vector<Glyph> glyphs;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const std::string& s = run.text;
        std::size_t pos = 0;
        while (pos < s.size()) {
            const std::size_t begin = pos;
            const char32_t cp = Utf8::Next(s, pos);
            float adv = 0.0f;
            if (cp != U'\n' && cp != U'\r') {
                adv = font.GetAdvance(cp, run.fontSize, run.bold);
                // Glyphs without an advance get no spacing either, so they add no width.
                if (adv > 0.0f) adv += characterSpacing * run.fontSize / 100.0f;
                // Bad or negative advances count as 0, so the running width cannot shrink or turn
                // into NaN.
                if (!std::isfinite(adv) || adv < 0.0f) adv = 0.0f;
            }
            glyphs.push_back({cp, r, begin, pos, adv, run.fontSize});
        }
    }

    const bool wrap = maxWidth > 0.0f && std::isfinite(maxWidth);
    Result result;

    // Lines as glyph index ranges [first, last).
    struct Span {
        std::size_t first;
        std::size_t last;
    };
    std::vector<Span> spans;
    std::size_t lineStart = 0;
    float width = 0.0f;
    // Where a new line may start (0: nowhere in this line yet).
    std::size_t breakAt = 0;
    // A line may break after a space or on either side of a wide glyph; the side before it is
    // handled in the loop.
    auto opportunitiesAfter = [&](std::size_t k) {
        if (IsSpace(glyphs[k].cp) || Font::IsWide(glyphs[k].cp)) breakAt = k + 1;
    };
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.cp == U'\n') {
            // The newline belongs to no line. Two in a row give an empty line, and one at the end
            // leaves an empty last line.
            spans.push_back({lineStart, i});
            lineStart = i + 1;
            width = 0.0f;
            breakAt = 0;
            continue;
        }
        if (g.cp == U'\r') continue;
        if (Font::IsWide(g.cp) && i > lineStart) breakAt = i;
        // Spaces may hang past the edge without wrapping. Requiring i > lineStart keeps at least
        // one glyph on a line, however narrow the width.
        if (wrap && !IsSpace(g.cp) && width + g.advance > maxWidth && i > lineStart) {
            // With advances of 10 and a width of 50, "abc defg" overflows at e and breaks after
            // the space; "abcdefg" has no opportunity and is cut before f.
            const std::size_t cut = breakAt > lineStart && breakAt <= i ? breakAt : i;
            spans.push_back({lineStart, cut});
            lineStart = cut;
            // Spaces at the start of a wrapped line take no room.
            while (lineStart < i && IsSpace(glyphs[lineStart].cp)) ++lineStart;
            width = 0.0f;
            breakAt = 0;
            // Glyphs moved to the new line are measured again, and their break opportunities are
            // found anew.
            for (std::size_t k = lineStart; k < i; ++k) {
                width += glyphs[k].advance;
                if (Font::IsWide(glyphs[k].cp) && k > lineStart) breakAt = k;
                opportunitiesAfter(k);
            }
            if (Font::IsWide(g.cp) && i > lineStart) breakAt = i;
        }
        width += g.advance;
        opportunitiesAfter(i);
    }
    // Runs for empty text too, so the result has at least one line.
    spans.push_back({lineStart, glyphs.size()});

    for (const Span& sp : spans) {
        Line line;
        float lineWidth = 0.0f;
        float trailing = 0.0f;
        float maxSize = 0.0f;
        std::size_t lastRun = static_cast<std::size_t>(-1);
        for (std::size_t k = sp.first; k < sp.last; ++k) {
            const Glyph& g = glyphs[k];
            if (g.cp == U'\r' || g.cp == U'\n') continue;
            maxSize = std::max(maxSize, g.size);
            lineWidth += g.advance;
            // Counts the spaces at the end so far; another glyph resets it. With advances of 10,
            // "ab" plus two spaces measures 40 - 20 = 20, though the spaces stay in the text.
            trailing = IsSpace(g.cp) ? trailing + g.advance : 0.0f;
            const TextRun& src = runs[g.run];
            // Starts a piece with the source run's style whenever the run changes, so a run split
            // by wrapping keeps its style on both lines.
            if (line.runs.empty() || lastRun != g.run) {
                TextRun piece = src;
                piece.text.clear();
                line.runs.push_back(std::move(piece));
                lastRun = g.run;
            }
            line.runs.back().text.append(src.text, g.begin, g.end - g.begin);
        }
        line.width = std::max(0.0f, lineWidth - trailing);
        // An empty line has no glyph size and takes the base size, so blank lines keep their
        // height.
        const float size = maxSize > 0.0f ? maxSize : baseFontSize;
        // The largest glyph sets the height; a spacing of 50 at size 20 adds 10.
        line.height = font.LineHeight(size) + lineSpacing * size / 100.0f;
        if (!std::isfinite(line.height) || line.height < 0.0f) line.height = 0.0f;
        result.width = std::max(result.width, line.width);
        result.height += line.height;
        result.lines.push_back(std::move(line));
    }
    return result;
}

}  // namespace engine
