/*
 * Turns marked-up text into styled runs and then into lines that fit the label's rectangle,
 * computing on demand and caching the results. Setters drop the caches their property affects and
 * mark the graphic dirty; the const getters rebuild what is missing. Parsed runs feed both the
 * preferred sizes and textInfo, which also applies the overflow mode. The caches are mutable, so
 * even const calls write to the object, and returned references see later rebuilds.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/VertexHelper.h"

ENGINE_COMPONENT(engine::TextLabel)

namespace engine {

namespace {

constexpr float kMaxFontSize = 10000.0f;
const char* const kEllipsis = "\xE2\x80\xA6";  // U+2026

// Uses the same advance and spacing formula as TextLayout, so its sums compare with laid-out
// widths, except that trailing spaces count here. A spacing of 10 at size 36 adds 3.6 per glyph.
float RunsWidth(const std::vector<TextRun>& runs, const Font& font, float characterSpacing) {
    float w = 0.0f;
    for (const TextRun& r : runs) {
        std::size_t pos = 0;
        while (pos < r.text.size()) {
            const char32_t cp = Utf8::Next(r.text, pos);
            float adv = font.GetAdvance(cp, r.fontSize, r.bold);
            if (adv > 0.0f) adv += characterSpacing * r.fontSize / 100.0f;
            w += adv;
        }
    }
    return w;
}

// Drops the last code point of the last non-empty run.
bool PopLast(std::vector<TextRun>& runs) {
    while (!runs.empty() && runs.back().text.empty()) runs.pop_back();
    // Nothing is left to drop, which tells the caller to stop.
    if (runs.empty()) return false;
    std::string& s = runs.back().text;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to erase a whole code point: for the
    // bytes 61 C3 A9 it stops at C3 and leaves 61.
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
    if (s.empty()) runs.pop_back();
    return true;
}

}  // namespace

TextLabel::~TextLabel() = default;

// For properties that alter the runs or their measurements: drops the three caches and requests
// both a redraw and a new layout.
void TextLabel::Changed() {
    parsed_ = false;
    preferredWidthValid_ = false;
    infoValid_ = false;
    SetVerticesDirty();
    SetLayoutDirty();
}

void TextLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

std::shared_ptr<Font> TextLabel::font() const { return font_ ? font_ : Font::Default(); }

void TextLabel::SetFont(std::shared_ptr<Font> font) {
    // Compares the stored pointer, so null means a return to the default font.
    if (font == font_) return;
    font_ = std::move(font);
    Changed();
}

void TextLabel::SetFontSize(float size) {
    // Non-finite sizes become 0 before the comparison, as NaN would count as a change on each
    // call. 20000 becomes 10000.
    const float v = std::isfinite(size) ? std::clamp(size, 0.0f, kMaxFontSize) : 0.0f;
    if (v == fontSize_) return;
    fontSize_ = v;
    Changed();
}

void TextLabel::SetFontStyle(FontStyle style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    Changed();
}

void TextLabel::SetAlignment(TextAnchor alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    // Alignment is not an input of the line layout, so the caches stay valid.
    SetVerticesDirty();
}

void TextLabel::SetEnableWordWrapping(bool value) {
    if (value == wordWrapping_) return;
    wordWrapping_ = value;
    Changed();
}

void TextLabel::SetOverflowMode(TextOverflowModes mode) {
    if (mode == overflowMode_) return;
    overflowMode_ = mode;
    // The mode changes which lines are kept, but not the parsed runs or the preferred sizes.
    infoValid_ = false;
    SetVerticesDirty();
}

void TextLabel::SetRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    Changed();
}

void TextLabel::SetLineSpacing(float value) {
    const float v = std::isfinite(value) ? value : 0.0f;
    if (v == lineSpacing_) return;
    lineSpacing_ = v;
    Changed();
}

void TextLabel::SetCharacterSpacing(float value) {
    const float v = std::isfinite(value) ? value : 0.0f;
    if (v == characterSpacing_) return;
    characterSpacing_ = v;
    Changed();
}

void TextLabel::SetColor(const Color& value) {
    const Color& c = color();
    if (value.r == c.r && value.g == c.g && value.b == c.b && value.a == c.a) return;
    Graphic::SetColor(value);
    // Runs carry their colour, so they must be parsed again. Widths do not depend on it, so the
    // preferred width survives.
    parsed_ = false;
    infoValid_ = false;
}

void TextLabel::Parse() const {
    if (parsed_) return;
    // The label's style is the starting style handed to the markup parser.
    const bool bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    const bool italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    markup_ = TextMarkup::Parse(text_, color(), fontSize_, bold, italic, richText_);
    parsed_ = true;
}

const std::string& TextLabel::GetParsedText() const {
    Parse();
    return markup_.visibleText;
}

const std::vector<TextRun>& TextLabel::runs() const {
    Parse();
    return markup_.runs;
}

float TextLabel::WrapWidth() const {
    // Zero tells TextLayout not to wrap.
    if (!wordWrapping_) return 0.0f;
    const RectTransform* rt = rectTransform();
    const float w = rt != nullptr ? rt->rect().width : 0.0f;
    // A zero-wide label would put every glyph on its own line; wrap only with room.
    return w > 0.0f ? w : 0.0f;
}

float TextLabel::preferredWidth() const {
    if (!preferredWidthValid_) {
        // Laid out without wrapping, so the result does not depend on the rectangle and can be
        // cached.
        preferredWidth_ = TextLayout::Layout(runs(), *font(), fontSize_, 0.0f, lineSpacing_, characterSpacing_).width;
        preferredWidthValid_ = true;
    }
    return preferredWidth_;
}

// Computed on each call because it depends on the current width. Lines cut by the overflow mode
// still count.
float TextLabel::preferredHeight() const { return TextLayout::Layout(runs(), *font(), fontSize_, WrapWidth(), lineSpacing_, characterSpacing_).height; }

const TextLayout::Result& TextLabel::textInfo() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt != nullptr ? rt->rect() : Rect();
    // The size is part of the cache key, so a changed rectangle is noticed even if no setter ran.
    if (infoValid_ && infoWidth_ == r.width && infoHeight_ == r.height) return info_;
    const std::shared_ptr<Font> f = font();
    info_ = TextLayout::Layout(runs(), *f, fontSize_, WrapWidth(), lineSpacing_, characterSpacing_);
    // The 0.001 margin absorbs float rounding. Width counts only with wrapping off; the flag
    // describes the text before lines are cut below.
    overflowing_ = info_.height > r.height + 0.001f || (!wordWrapping_ && info_.width > r.width + 0.001f);
    if (overflowing_ && (overflowMode_ == TextOverflowModes::Truncate || overflowMode_ == TextOverflowModes::Ellipsis)) {
        // Keep the lines that fit in the height.
        float used = 0.0f;
        std::size_t keep = 0;
        while (keep < info_.lines.size() && used + info_.lines[keep].height <= r.height + 0.001f) {
            used += info_.lines[keep].height;
            ++keep;
        }
        const bool cut = keep < info_.lines.size();
        info_.lines.resize(keep);
        // Dots need a kept line to sit on. With wrapping off they also mark a line that is too
        // wide although none was dropped.
        if (overflowMode_ == TextOverflowModes::Ellipsis && keep > 0 && (cut || !wordWrapping_)) {
            TextLayout::Line& last = info_.lines.back();
            TextRun dots;
            dots.color = color();
            dots.fontSize = fontSize_;
            if (!last.runs.empty()) {
                // Copies the style before glyphs are removed, so the dots match the end of the
                // line even if that run disappears.
                dots = last.runs.back();
            } else if (!runs().empty()) {
                dots = runs().front();
            }
            dots.text = kEllipsis;
            const float dotsWidth = RunsWidth({dots}, *f, characterSpacing_);
            // With a width of 100 and dots of 12, glyphs go until the rest is at most 88. If
            // nothing remains, the dots stand alone.
            while (!last.runs.empty() && RunsWidth(last.runs, *f, characterSpacing_) + dotsWidth > r.width) {
                if (!PopLast(last.runs)) break;
            }
            last.runs.push_back(dots);
            last.width = RunsWidth(last.runs, *f, characterSpacing_);
        }
        // The layout's totals covered the dropped lines too, so both are rebuilt from the kept
        // ones.
        info_.height = used;
        info_.width = 0.0f;
        for (const auto& l : info_.lines) info_.width = std::max(info_.width, l.width);
    }
    infoValid_ = true;
    infoWidth_ = r.width;
    infoHeight_ = r.height;
    return info_;
}

bool TextLabel::isTextOverflowing() const {
    // Called for its side effect: it brings overflowing_ up to date.
    textInfo();
    return overflowing_;
}

void TextLabel::ForceMeshUpdate() {
    // Drops the caches without comparing anything, then refills them before the rebuild.
    parsed_ = false;
    preferredWidthValid_ = false;
    infoValid_ = false;
    textInfo();
    Rebuild();
}

void TextLabel::OnRectTransformDimensionsChange() {
    infoValid_ = false;
    MaskableGraphic::OnRectTransformDimensionsChange();
}

void TextLabel::OnPopulateMesh(VertexHelper& vh) { vh.Clear(); }

void TextLabel::VisitOwnFields(FieldVisitor& v) {
    Field(v, "text", text_);
    Field(v, "font", font_);
    Field(v, "fontSize", fontSize_);
    Field(v, "fontStyle", fontStyle_);
    Field(v, "alignment", alignment_);
    Field(v, "enableWordWrapping", wordWrapping_);
    Field(v, "overflowMode", overflowMode_);
    Field(v, "richText", richText_);
    Field(v, "lineSpacing", lineSpacing_);
    Field(v, "characterSpacing", characterSpacing_);
}

void TextLabel::OnValidate() {
    MaskableGraphic::OnValidate();
    // Must precede the clamp, which does not remove NaN. The caches go as well, since fields may
    // have changed without their setters.
    if (!std::isfinite(fontSize_)) fontSize_ = 36.0f;
    fontSize_ = std::clamp(fontSize_, 0.0f, kMaxFontSize);
    parsed_ = false;
    preferredWidthValid_ = false;
    infoValid_ = false;
}

}  // namespace engine
