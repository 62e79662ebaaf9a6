#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace engine {

// Font metrics for text layout, in units of the font size (em): the advance
// of each glyph, the line height and the ascender. The built-in default has
// no glyph table: 0.55 em for most glyphs, 1.0 em for wide ones (CJK,
// Hangul, full-width forms, emoji), 0 for combining marks and zero-width
// characters, and lines 1.2 em apart. A TrueType font plugs in by
// overriding GetAdvance (or by filling the table) and SetDefault.
//
// JSON form: {"name": "...", "lineHeight": 1.2, "ascender": 0.8,
// "defaultAdvance": 0.55, "wideAdvance": 1.0, "boldExtra": 0.0,
// "advances": {"A": 0.6, "가": 1.0}} (all keys optional).
class Font : public Asset {
public:
    Font();
    explicit Font(std::string name);
    ~Font() override;

    // The font labels use when none is set.
    static std::shared_ptr<Font> Default();
    // Replaces the default (nullptr restores the built-in metric).
    static void SetDefault(std::shared_ptr<Font> font);

    // Reads the JSON form; nullptr and a message naming the field when it is malformed.
    static std::shared_ptr<Font> FromJson(const nlohmann::json& json, std::string& error);

    // Horizontal advance of one glyph, in pixels.
    virtual float GetAdvance(char32_t codePoint, float fontSize, bool bold) const;
    // Distance between baselines, in pixels.
    float LineHeight(float fontSize) const { return lineHeight_ * fontSize; }
    float Ascender(float fontSize) const { return ascender_ * fontSize; }

    float lineHeight() const { return lineHeight_; }
    void SetLineHeight(float em);
    float ascender() const { return ascender_; }
    void SetAscender(float em) { ascender_ = em; }
    float defaultAdvance() const { return defaultAdvance_; }
    void SetDefaultAdvance(float em);
    float wideAdvance() const { return wideAdvance_; }
    void SetWideAdvance(float em);
    // Extra advance of bold glyphs.
    float boldExtra() const { return boldExtra_; }
    void SetBoldExtra(float em) { boldExtra_ = em; }
    void SetGlyphAdvance(char32_t codePoint, float em);
    bool HasGlyph(char32_t codePoint) const { return advances_.count(codePoint) != 0; }

    // East Asian wide and full-width characters and emoji.
    static bool IsWide(char32_t codePoint);
    // Combining marks, joiners and other characters that take no room.
    static bool IsZeroWidth(char32_t codePoint);

private:
    float lineHeight_ = 1.2f;
    float ascender_ = 0.8f;
    float defaultAdvance_ = 0.55f;
    float wideAdvance_ = 1.0f;
    float boldExtra_ = 0.0f;
    std::map<char32_t, float> advances_;
};

}  // namespace engine
