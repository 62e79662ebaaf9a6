#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/GlyphAtlas.h"

namespace engine {

class Texture2D;

// Text through SDL2_ttf: while it exists it is the GlyphAtlas labels draw
// with, and its TrueType metrics are the default Font, so layout and drawing
// agree. Glyphs are rasterised on first use into a 1024 x 1024 atlas that
// starts over when full. The font file is assets/fonts/DejaVuSans.ttf (or
// the system's DejaVu Sans); without one, text is laid out but not drawn.
class FontRenderer : public GlyphAtlas {
public:
    FontRenderer();
    ~FontRenderer() override;
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    bool GetGlyph(char32_t codePoint, int pixelSize, bool bold, bool italic, Glyph& glyph) override;
    const std::shared_ptr<Texture2D>& texture() const override { return texture_; }
    void BeginFrame() override;

    bool hasFont() const { return !fontFile_.empty(); }
    const std::filesystem::path& fontFile() const { return fontFile_; }

private:
    struct Face;
    Face* FaceFor(int pixelSize, int style);

    std::filesystem::path fontFile_;
    std::shared_ptr<Texture2D> texture_;
    std::map<std::tuple<int, int>, std::unique_ptr<Face>> faces_;
    std::map<std::tuple<char32_t, int, int>, Glyph> glyphs_;
    std::map<std::tuple<char32_t, int, int>, bool> missing_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
};

}  // namespace engine
