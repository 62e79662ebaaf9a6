/*
 * Measures glyphs for text layout from a small set of em-based metrics and an optional per-glyph
 * table. FromJson fills a font that starts with the built-in values, and LoadFontFile, registered
 * with Resources for .json files, runs it on a file's contents. GetAdvance looks in the table
 * first and falls back to character classes. One process-wide slot holds the default font, which
 * Default creates on demand and SetDefault replaces.
 */
#include "engine/ui/Font.h"

#include <cmath>

#include "engine/core/JsonFile.h"
#include "engine/core/Resources.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// The static lives inside the function so it is constructed on first use, even when a caller runs
// during static initialisation. Returning a reference lets Default and SetDefault share the one
// slot.
std::shared_ptr<Font>& DefaultSlot() {
    static std::shared_ptr<Font> font;
    return font;
}

// Both ends are allowed; NaN, infinities and negative values are rejected, so the advances and
// sizes checked here cannot turn a text width negative.
bool ValidEm(float v) { return std::isfinite(v) && v >= 0.0f && v <= 100.0f; }

// A missing key counts as success and leaves out at its built-in value. out is written only once
// the number has passed both checks.
bool ReadEm(const nlohmann::json& json, const char* key, float& out, std::string& error) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_number()) {
        error = std::string("/") + key + ": expected a number";
        return false;
    }
    const float v = it->get<float>();
    if (!ValidEm(v)) {
        error = std::string("/") + key + ": expected a number from 0 to 100";
        return false;
    }
    out = v;
    return true;
}

std::shared_ptr<Asset> LoadFontFile(const std::filesystem::path& file, std::string& error) {
    nlohmann::json json;
    if (!JsonFile::Read(file, json, error)) return nullptr;
    std::string why;
    auto font = Font::FromJson(json, why);
    if (!font) {
        // FromJson knows only the field at fault, so the file path is added here; a read failure
        // returned above already has its message in error.
        error = JsonFile::Message(file.string(), "", why);
        return nullptr;
    }
    return font;
}

// The initialiser registers the loader as a side effect; the constant exists only to make that
// call run at start-up.
[[maybe_unused]] const bool g_fontLoader = Resources::RegisterLoader<Font>({".json"}, LoadFontFile);

}  // namespace

Font::Font() : Asset("Default Font") {}
Font::Font(std::string name) : Asset(std::move(name)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    std::shared_ptr<Font>& slot = DefaultSlot();
    // The slot is empty before first use and after SetDefault(nullptr), and both cases build a
    // fresh built-in font here.
    if (!slot) slot = std::make_shared<Font>();
    return slot;
}

void Font::SetDefault(std::shared_ptr<Font> font) { DefaultSlot() = std::move(font); }

std::shared_ptr<Font> Font::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object";
        return nullptr;
    }
    // Keys absent from the JSON keep this font's defaults, including the name "Default Font". Any
    // error below returns nullptr, so a half-filled font never reaches the caller.
    auto font = std::make_shared<Font>();
    if (auto it = json.find("name"); it != json.end()) {
        if (!it->is_string()) {
            error = "/name: expected text";
            return nullptr;
        }
        font->SetName(it->get<std::string>());
    }
    if (!ReadEm(json, "lineHeight", font->lineHeight_, error)) return nullptr;
    if (!ReadEm(json, "ascender", font->ascender_, error)) return nullptr;
    if (!ReadEm(json, "defaultAdvance", font->defaultAdvance_, error)) return nullptr;
    if (!ReadEm(json, "wideAdvance", font->wideAdvance_, error)) return nullptr;
    if (!ReadEm(json, "boldExtra", font->boldExtra_, error)) return nullptr;
    if (auto it = json.find("advances"); it != json.end()) {
        if (!it->is_object()) {
            error = "/advances: expected an object of glyph: advance";
            return nullptr;
        }
        for (auto g = it->begin(); g != it->end(); ++g) {
            const std::string& key = g.key();
            std::size_t pos = 0;
            const char32_t cp = Utf8::Next(key, pos);
            // Next moves pos past one character, so "AB" stops at 1 of 2 bytes and is refused. The
            // replacement character is refused too, even when written as a real key.
            if (key.empty() || pos != key.size() || cp == Utf8::kReplacement) {
                error = "/advances/" + key + ": a key must be one character";
                return nullptr;
            }
            if (!g->is_number() || !ValidEm(g->get<float>())) {
                error = "/advances/" + key + ": expected a number from 0 to 100";
                return nullptr;
            }
            font->advances_[cp] = g->get<float>();
        }
    }
    return font;
}

// With the built-in metrics at size 20, "A" gives 0.55 * 20 = 11 pixels, a tab 4 * 0.55 * 20 = 44,
// and a CJK ideograph 20. A table entry overrides every class, even for control characters.
float Font::GetAdvance(char32_t cp, float fontSize, bool bold) const {
    float em;
    if (auto it = advances_.find(cp); it != advances_.end()) {
        em = it->second;
    } else if (cp == U'\t') {
        // Tab is U+0009, so it must be tested before the branch that gives characters below 0x20
        // no width.
        em = defaultAdvance_ * 4.0f;
    } else if (cp < 0x20 || IsZeroWidth(cp)) {
        em = 0.0f;
    } else if (IsWide(cp)) {
        em = wideAdvance_;
    } else {
        em = defaultAdvance_;
    }
    // Zero-width characters stay at zero in bold, so a combining mark does not push the following
    // glyph along.
    if (bold && em > 0.0f) em += boldExtra_;
    return em * fontSize;
}

// An invalid value is ignored without a message and the earlier metric stays; the other setters
// below behave the same way.
void Font::SetLineHeight(float em) {
    if (ValidEm(em)) lineHeight_ = em;
}
void Font::SetDefaultAdvance(float em) {
    if (ValidEm(em)) defaultAdvance_ = em;
}
void Font::SetWideAdvance(float em) {
    if (ValidEm(em)) wideAdvance_ = em;
}
void Font::SetGlyphAdvance(char32_t cp, float em) {
    if (ValidEm(em)) advances_[cp] = em;
}

// Half-width forms from 0xFF61 up to 0xFFDF fall between the last two full-width ranges and get
// the normal advance.
bool Font::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||   // Hangul Jamo
           (c >= 0x2E80 && c <= 0x303E) ||   // CJK radicals, punctuation
           (c >= 0x3041 && c <= 0x33FF) ||   // kana, CJK symbols
           (c >= 0x3400 && c <= 0x4DBF) ||   // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // CJK ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||   // Yi
           (c >= 0xA960 && c <= 0xA97F) ||   // Hangul Jamo extended A
           (c >= 0xAC00 && c <= 0xD7A3) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility
           (c >= 0xFE30 && c <= 0xFE4F) ||   // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||   // full-width signs
           (c >= 0x1F300 && c <= 0x1FAFF) ||  // emoji
           (c >= 0x20000 && c <= 0x3FFFD);   // CJK extensions B..
}

// The last range holds Hangul vowel and trailing jamo, which join the wide leading jamo before
// them: U+1100 followed by U+1161 measures 1.0 + 0 em, one syllable's width.
bool Font::IsZeroWidth(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0x2060 || (c >= 0x1160 && c <= 0x11FF);
}

}  // namespace engine
