/*
 * Runs the markup parser over 20000 generated inputs and checks that it never throws and loses or
 * repeats no visible text. WellFormed writes markup along with the text expected from it, Mutate
 * damages such markup, and Concatenated joins runs so they can be compared with the parser's own
 * visible text. A sample of the results also goes through line layout. The generator has a fixed
 * seed, so the index printed on failure identifies the input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

using namespace engine;

namespace {

// Builds well-formed markup from random text pieces and tags, and returns
// the text a reader should see.
std::string WellFormed(std::mt19937& rng, int depth, std::string& visible) {
    // Paired with kClose by index: an entry added to one needs its partner at the same place in
    // the other. The upper-case tag closes in lower case, so matching must ignore case.
    static const char* kOpen[] = {"<b>", "<i>", "<color=#ff0000>", "<color=#0f0>", "<color=#12345678>",
                                  "<color=red>", "<size=30>", "<size=50%>", "<COLOR=\"#abcd\">"};
    static const char* kClose[] = {"</b>", "</i>", "</color>", "</color>", "</color>",
                                   "</color>", "</size>", "</size>", "</color>"};
    // No piece contains '<', so text cannot be taken for a tag; a bare '>' must stay visible.
    static const char* kText[] = {"Player", "1st", " ", "가나", "x", "12,345", "a > b", "\n", "ü", ""};
    std::string out;
    const int parts = static_cast<int>(rng() % 4) + 1;
    for (int p = 0; p < parts; ++p) {
        // Tags nest at most four deep, as calls at depth 4 add only text.
        if (depth < 4 && rng() % 3 == 0) {
            const std::size_t k = rng() % (sizeof(kOpen) / sizeof(kOpen[0]));
            out += kOpen[k];
            // The same visible string goes down the recursion, so text is appended in reading
            // order while the tags go only to out.
            out += WellFormed(rng, depth + 1, visible);
            out += kClose[k];
        } else {
            const char* t = kText[rng() % (sizeof(kText) / sizeof(kText[0]))];
            out += t;
            visible += t;
        }
    }
    return out;
}

// Makes one to four edits on bytes, not characters, so a multi-byte character may be split. The
// position may equal the size: an insertion then appends, while the other two edits do nothing.
void Mutate(std::mt19937& rng, std::string& s) {
    static const char kBytes[] = {'<', '>', '/', '=', '#', '"', 'b', 'c', '%', '\0', '\xff', '\xc3', '\x80'};
    const int edits = static_cast<int>(rng() % 4) + 1;
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 3) {
            case 0:
                s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), kBytes[rng() % sizeof(kBytes)]);
                break;
            case 1:
                if (at < s.size()) s.erase(at, 1);
                break;
            default:
                if (at < s.size()) s[at] = static_cast<char>(rng() & 0xff);
                break;
        }
    }
}

std::string Concatenated(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

TEST(MarkupFuzz, RandomAndMutatedMarkupNeverBreaksTheParser) {
    std::mt19937 rng(20261223u);
    Font font;
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string input;
        std::string visible;
        // Kind 0 is up to 63 random bytes, 1 and 2 are well-formed markup, and 3 is mutated
        // markup.
        const int kind = i % 4;
        if (kind == 0) {
            const std::size_t n = rng() % 64;
            for (std::size_t k = 0; k < n; ++k) input.push_back(static_cast<char>(rng() & 0xff));
        } else {
            input = WellFormed(rng, 0, visible);
            if (kind == 3) Mutate(rng, input);
        }
        TextMarkup::Result r;
        ASSERT_NO_THROW(r = TextMarkup::Parse(input, Color::white(), 20.0f)) << i;
        // Every visible byte is in exactly one run, in order.
        ASSERT_EQ(Concatenated(r.runs), r.visibleText) << i;
        ASSERT_LE(r.visibleText.size(), input.size()) << i;
        if (kind == 1 || kind == 2) {
            // Well-formed input leaves no tag behind.
            ASSERT_EQ(r.visibleText, visible) << "input: " << input;
            ++checked;
        }
        if (i % 16 == 0) {
            TextLayout::Result layout;
            ASSERT_NO_THROW(layout = TextLayout::Layout(r.runs, font, 20.0f, static_cast<float>(rng() % 200)));
            std::string joined;
            for (const auto& line : layout.lines) joined += Concatenated(line.runs);
            // An upper bound only: layout may drop bytes, but must not add any.
            ASSERT_LE(joined.size(), r.visibleText.size());
        }
    }
    // Two of four kinds count, half of 20000, which proves the exact comparison really ran.
    EXPECT_EQ(checked, 10000);
}

}  // namespace
