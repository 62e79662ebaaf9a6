/*
 * Checks rich text from markup to laid-out lines. TextMarkup turns a string into runs of equal
 * style, TextLayout breaks such runs into lines with the widths a Font supplies, and TextLabel
 * joins both and adds the rectangle, wrapping and overflow modes. The parser, layout and font
 * tests call their code directly, while the label tests need the UI fixture and a canvas. The
 * numbers use the default font: 0.55 em for a Latin glyph, 1 em for a Hangul one, and 1.2 em for a
 * line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// Joins the text of the runs, so that a test can compare what is shown without caring where the
// style changes split it.
std::string Join(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

// ---- markup ----

struct MarkupCase {
    const char* name;
    std::string input;
    std::string visible;
    // Counts stretches of equal style and not tags, so a text wholly inside one colour is a single
    // run.
    int runs;
};

class TextMarkupCaseTest : public ::testing::TestWithParam<MarkupCase> {};

// The visible text and the joined runs are checked separately, since the parser returns both and
// they have to agree. Refused markup must come through character by character, so several
// malformed rows expect the input itself back as one run.
TEST_P(TextMarkupCaseTest, VisibleTextAndRuns) {
    const MarkupCase& c = GetParam();
    const TextMarkup::Result r = TextMarkup::Parse(c.input, Color::white(), 20.0f);
    EXPECT_EQ(r.visibleText, c.visible);
    EXPECT_EQ(Join(r.runs), c.visible);
    EXPECT_EQ(static_cast<int>(r.runs.size()), c.runs);
}

// Nested gives four runs because the style changes at each letter: bold, bold italic, coloured
// bold italic, then plain. Leader gives two, and its two spaces must survive. Empty text gives no
// run at all, not an empty one.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, TextMarkupCaseTest,
    ::testing::Values(MarkupCase{"Plain", "Player", "Player", 1},
                      MarkupCase{"Leader", "<color=#ffff00ff>1st</color>  Player", "1st  Player", 2},
                      MarkupCase{"ShortHex", "<color=#f00>a</color>b", "ab", 2},
                      MarkupCase{"Named", "<COLOR=Red>a</color>", "a", 1},
                      MarkupCase{"Quoted", "<color=\"#00ff00\">a</color>", "a", 1},
                      MarkupCase{"Nested", "<b>a<i>b<color=#123456>c</color></i></b>d", "abcd", 4},
                      MarkupCase{"Sizes", "<size=40>a</size><size=50%>b</size><size=2em>c</size><size=12px>d</size>",
                                 "abcd", 4},
                      MarkupCase{"Korean", "<color=#ff0000>안녕</color>하세요", "안녕하세요", 2},
                      MarkupCase{"Empty", "", "", 0}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

// Malformed markup shows as plain text (or is dropped when it is a closing tag with nothing open).
INSTANTIATE_TEST_SUITE_P(
    Malformed, TextMarkupCaseTest,
    ::testing::Values(MarkupCase{"UnclosedTagRunsToTheEnd", "<color=#ff0000>red", "red", 1},
                      MarkupCase{"BadHexLength", "<color=#12>x", "<color=#12>x", 1},
                      MarkupCase{"BadHexDigit", "<color=#gg0000>x", "<color=#gg0000>x", 1},
                      MarkupCase{"NoClosingBracket", "<color=red x", "<color=red x", 1},
                      MarkupCase{"StrayLess", "a < b", "a < b", 1},
                      MarkupCase{"LoneLessAtEnd", "abc<", "abc<", 1},
                      MarkupCase{"EmptyTag", "<>", "<>", 1},
                      MarkupCase{"UnknownTag", "<blink>x</blink>", "<blink>x</blink>", 1},
                      MarkupCase{"ColorWithoutValue", "<color>x", "<color>x", 1},
                      MarkupCase{"ZeroSize", "<size=0>x", "<size=0>x", 1},
                      MarkupCase{"NegativeSize", "<size=-5>x", "<size=-5>x", 1},
                      MarkupCase{"ValueOnBold", "<b=1>x", "<b=1>x", 1},
                      MarkupCase{"TagInsideTag", "<color=<b>red>x", "<color=red>x", 2},
                      MarkupCase{"StrayClosingTagIsDropped", "x</color>y</b>", "xy", 1},
                      MarkupCase{"MismatchedNesting", "<b><i>x</b>y</i>", "xy", 2},
                      MarkupCase{"TooLongForATag", "<color=#" + std::string(200, 'f') + ">x",
                                 "<color=#" + std::string(200, 'f') + ">x", 1}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST(TextMarkupTest, RunsCarryColoursSizesAndStyles) {
    const auto r = TextMarkup::Parse("<color=#ffff00ff>1st</color>  <b><size=10>P</size></b>", Color(1, 1, 1, 0.5f), 20);
    // The three runs are the coloured rank, the two spaces and the small bold letter; the nested
    // bold and size tags together make one run.
    ASSERT_EQ(r.runs.size(), 3u);
    // The tag colour replaces the label colour; the alpha stays capped by it.
    EXPECT_EQ(r.runs[0].color, Color(1, 1, 0, 0.5f));
    EXPECT_EQ(r.runs[1].color, Color(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(r.runs[2].fontSize, 10);
    // Style must end with its tag: the letter is bold, and the spaces before it are not.
    EXPECT_TRUE(r.runs[2].bold);
    EXPECT_FALSE(r.runs[1].bold);
}

TEST(TextMarkupTest, RichTextOffKeepsTheTags) {
    const auto r = TextMarkup::Parse("<b>x</b>", Color::white(), 10, false, false, false);
    EXPECT_EQ(r.visibleText, "<b>x</b>");
}

TEST(TextMarkupTest, HugeInputIsLinear) {
    std::string big;
    // Each round adds 33 characters, of which the two letters and the last bracket stay visible.
    // That bracket opens no tag, as the next character is another bracket, so the parser has to
    // give it up quickly and go on. 20000 rounds make 660000 characters.
    for (int i = 0; i < 20000; ++i) big += "<b><color=#abcdef>xy</color></b><";
    const auto r = TextMarkup::Parse(big, Color::white(), 10);
    EXPECT_EQ(r.visibleText.size(), 20000u * 3u);
}

// ---- layout ----

TEST(TextLayoutTest, DefaultMetricsWrapAtSpacesAndBetweenWideGlyphs) {
    Font font;
    const std::vector<TextRun> latin = {{"aaaa bbbb", Color::white(), 10}};
    // A width limit of 0 means no limit, so the text stays on one line of 9 * 5.5 = 49.5.
    EXPECT_FLOAT_EQ(TextLayout::Layout(latin, font, 10, 0).width, 9 * 5.5f);
    // The first word and its space take 27.5 of the 30, so the second word moves down.
    const auto wrapped = TextLayout::Layout(latin, font, 10, 30);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(Join(wrapped.lines[1].runs), "bbbb");
    EXPECT_FLOAT_EQ(wrapped.lines[0].width, 22);  // the trailing space takes no room
    EXPECT_FLOAT_EQ(wrapped.height, 24);

    const std::vector<TextRun> hangul = {{"가나다라", Color::white(), 10}};
    EXPECT_FLOAT_EQ(TextLayout::Layout(hangul, font, 10, 0).width, 40);
    // Hangul may break between any two glyphs, with no space needed: two glyphs of 10 fit in 25, a
    // third does not.
    const auto cjk = TextLayout::Layout(hangul, font, 10, 25);
    ASSERT_EQ(cjk.lines.size(), 2u);
    EXPECT_EQ(Join(cjk.lines[0].runs), "가나");

    // A word longer than the line breaks inside.
    const std::vector<TextRun> word = {{"abcdefgh", Color::white(), 10}};
    // Three glyphs take 16.5 and a fourth would pass 20, so eight letters split into 3, 3 and 2.
    EXPECT_EQ(TextLayout::Layout(word, font, 10, 20).lines.size(), 3u);
    // Explicit breaks and the tallest size in a line.
    const std::vector<TextRun> mixed = {{"a\n", Color::white(), 10}, {"b", Color::white(), 30}};
    const auto two = TextLayout::Layout(mixed, font, 10, 0);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_FLOAT_EQ(two.lines[0].height, 12);
    // A line is as high as its largest font size asks: 30 * 1.2 = 36, while the line before it
    // stays at 12.
    EXPECT_FLOAT_EQ(two.lines[1].height, 36);
}

TEST(FontTest, JsonMetricsAndErrors) {
    std::string error;
    // Widths and line height are in em and scale with the font size. The Hangul key is one
    // character but several bytes in UTF-8, so a key's length has to be counted in characters.
    auto font = Font::FromJson(nlohmann::json::parse(R"({"name":"Mono","lineHeight":1.5,"advances":{"W":1.0,"가":0.9}})"), error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->name(), "Mono");
    EXPECT_FLOAT_EQ(font->GetAdvance(U'W', 10, false), 10);
    // A glyph missing from the table falls back to the default 0.55 em.
    EXPECT_FLOAT_EQ(font->GetAdvance(U'x', 10, false), 5.5f);
    EXPECT_FLOAT_EQ(font->LineHeight(10), 15);

    // These inputs are valid JSON of the wrong shape, so parsing succeeds and the font loader
    // itself has to refuse them. The error starts with the path to the bad value.
    EXPECT_FALSE(Font::FromJson(nlohmann::json::parse(R"({"lineHeight":"tall"})"), error));
    EXPECT_EQ(error, "/lineHeight: expected a number");
    EXPECT_FALSE(Font::FromJson(nlohmann::json::parse(R"({"advances":{"ab":1}})"), error));
    EXPECT_EQ(error, "/advances/ab: a key must be one character");
    EXPECT_FALSE(Font::FromJson(nlohmann::json::parse(R"([1,2])"), error));
}

class TextLabelTest : public ui_test::UiFixture {};

TEST_F(TextLabelTest, PreferredSizeAndLinesFollowTheRectangle) {
    RectTransform* canvas = MakeCanvas();
    auto* label = MakeWith<TextLabel>("L", canvas, {0, 0}, {60, 100});
    label->SetFontSize(10);
    label->SetText("<b>aaaa</b> bbbb cccc");
    EXPECT_EQ(label->GetParsedText(), "aaaa bbbb cccc");
    // The preferred width is that of the unwrapped text, 77, even though the label is just 60
    // wide, and tags do not count.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 14 * 5.5f);
    // The preferred height does use the current width: two words take 49.5 and fit in 60, and the
    // third goes to a second line.
    EXPECT_FLOAT_EQ(label->preferredHeight(), 2 * 12);
    ASSERT_EQ(label->textInfo().lines.size(), 2u);
    EXPECT_TRUE(label->textInfo().lines[0].runs[0].bold);

    label->SetEnableWordWrapping(false);
    EXPECT_EQ(label->textInfo().lines.size(), 1u);
    // Without wrapping the single line of 77 is wider than the rectangle's 60.
    EXPECT_TRUE(label->isTextOverflowing());
}

TEST_F(TextLabelTest, EllipsisAndTruncateCutToTheHeight) {
    RectTransform* canvas = MakeCanvas();
    // The height of 12 holds one line of size 10, so the second line has to be cut.
    auto* label = MakeWith<TextLabel>("L", canvas, {0, 0}, {60, 12});
    label->SetFontSize(10);
    label->SetText("aaaa bbbb cccc");
    label->SetOverflowMode(TextOverflowModes::Truncate);
    ASSERT_EQ(label->textInfo().lines.size(), 1u);
    // Truncating keeps the first line as it was broken, with the space at its end.
    EXPECT_EQ(Join(label->textInfo().lines[0].runs), "aaaa bbbb ");
    label->SetOverflowMode(TextOverflowModes::Ellipsis);
    ASSERT_EQ(label->textInfo().lines.size(), 1u);
    // Here the trailing space goes and the ellipsis character, three bytes in UTF-8, follows the
    // word directly.
    EXPECT_EQ(Join(label->textInfo().lines[0].runs), "aaaa bbbb\xE2\x80\xA6");
    // The mark has to fit as well: the two words take 49.5, which leaves 10.5 for it.
    EXPECT_LE(label->textInfo().lines[0].width, 60);
}

}  // namespace
