// libFuzzer target: the rich-text markup of labels and the line layout of its runs.
// The first two bytes choose the font size and the line width; the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const float fontSize = 1.0f + static_cast<float>(data[0] % 64);
    const float maxWidth = static_cast<float>(data[1]) * 2.0f;  // 0: no wrapping
    const bool richText = (data[0] & 0x80) == 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const TextMarkup::Result r = TextMarkup::Parse(text, Color::white(), fontSize, false, false, richText);
    std::string joined;
    for (const TextRun& run : r.runs) joined += run.text;
    FUZZ_CHECK(joined == r.visibleText);
    FUZZ_CHECK(r.visibleText.size() <= text.size());

    static const Font font;
    const TextLayout::Result layout = TextLayout::Layout(r.runs, font, fontSize, maxWidth);
    std::size_t laidOut = 0;
    for (const TextLayout::Line& line : layout.lines) {
        for (const TextRun& run : line.runs) laidOut += run.text.size();
    }
    FUZZ_CHECK(laidOut <= r.visibleText.size());

    Color c;
    TextMarkup::TryParseColor(text, c);
    return 0;
}
