#pragma once

#include <memory>

#include "engine/math/Rect.h"

namespace engine {

class Texture2D;

// Where text glyphs come from when labels are drawn: a texture holding
// rasterised glyphs (white, coverage in alpha) and where each one sits. The
// window build installs a TrueType one; without one, labels are laid out
// but not drawn.
class GlyphAtlas {
public:
    struct Glyph {
        Rect uv;            // in the atlas texture, 0..1
        float left = 0.0f;  // bitmap's left edge from the pen, pixels
        float top = 0.0f;   // bitmap's top edge above the baseline, pixels
        float width = 0.0f;
        float height = 0.0f;
    };

    virtual ~GlyphAtlas() = default;

    // The glyph of a code point at a pixel size; false when the font has no
    // picture for it (spaces, unknown characters). May add to the texture.
    virtual bool GetGlyph(char32_t codePoint, int pixelSize, bool bold, bool italic, Glyph& glyph) = 0;
    virtual const std::shared_ptr<Texture2D>& texture() const = 0;
    // Called once per frame before any glyph is asked for; an atlas that is
    // full may start over here.
    virtual void BeginFrame() {}

    // The atlas used for drawing (not owned); nullptr when there is none.
    static GlyphAtlas* current();
    static void SetCurrent(GlyphAtlas* atlas);
};

}  // namespace engine
