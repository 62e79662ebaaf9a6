/*
 * Rasterises glyphs with SDL_ttf into one shared texture and supplies matching layout metrics from
 * the same font file. The constructor finds and opens the font, then installs both the default
 * Font and the current GlyphAtlas; the destructor takes them back. GetGlyph answers from its cache
 * or draws the glyph into the next free spot on a shelf, a row of glyphs placed side by side. When
 * no shelf fits, it marks the atlas full, and the next BeginFrame empties it, so BeginFrame must
 * run once before the glyphs of a frame are asked for.
 */
#include "engine/platform/sdl/FontRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;
constexpr int kMetricSize = 64;  // pixel size the layout metrics are read at

// The font in the resource folder wins over the system one. The error_code overload keeps a
// missing or unreadable path from throwing; an empty path means that neither file exists.
std::filesystem::path FindFontFile() {
    std::error_code ec;
    const std::filesystem::path candidates[] = {
        Resources::Root() / "fonts" / "DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const auto& p : candidates) {
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

// Layout metrics from the TrueType font, scaled from kMetricSize.
class TtfFont : public Font {
public:
    // Takes ownership of both handles. Metrics are stored per unit of font size: a line skip of 80
    // at 64 pixels becomes 1.25.
    TtfFont(TTF_Font* regular, TTF_Font* bold) : Font("DejaVuSans"), regular_(regular), bold_(bold) {
        SetLineHeight(static_cast<float>(TTF_FontLineSkip(regular_)) / kMetricSize);
        SetAscender(static_cast<float>(TTF_FontAscent(regular_)) / kMetricSize);
    }
    ~TtfFont() override {
        TTF_CloseFont(regular_);
        TTF_CloseFont(bold_);
    }

    float GetAdvance(char32_t cp, float fontSize, bool bold) const override {
        if (IsZeroWidth(cp) || cp == U'\n' || cp == U'\r') return 0.0f;
        TTF_Font* f = bold ? bold_ : regular_;
        // The method is const but fills the cache and queries the shared TTF handles, so both
        // happen under the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        auto key = std::make_pair(cp, bold);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            int advance = 0;
            float em = 0.0f;
            // Characters above 0xFFFF are left out here as in GetGlyph, so they get the base
            // class's advance, asked for at size 1 to fit the cache's unit.
            if (cp <= 0xFFFF && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) &&
                TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
                em = static_cast<float>(advance) / kMetricSize;
            } else {
                em = Font::GetAdvance(cp, 1.0f, bold);
            }
            it = cache_.emplace(key, em).first;
        }
        // The cache holds advances per unit of size, so one entry serves every size: 32 pixels at
        // 64 is 0.5, which gives 10 at size 20.
        return it->second * fontSize;
    }

private:
    TTF_Font* regular_;
    TTF_Font* bold_;
    mutable std::mutex mutex_;
    mutable std::map<std::pair<char32_t, bool>, float> cache_;
};

}  // namespace

struct FontRenderer::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

FontRenderer::FontRenderer() : texture_(Texture2D::Create(kAtlasSize, kAtlasSize)) {
    texture_->SetName("GlyphAtlas");
    texture_->SetWrapMode(TextureWrapMode::Clamp);
    texture_->Apply();
    // SDL_ttf is started only if nothing else has started it yet.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Debug::LogError(std::string("FontRenderer: SDL_ttf could not start: ") + TTF_GetError());
        return;
    }
    fontFile_ = FindFontFile();
    if (fontFile_.empty()) {
        Debug::LogWarning("FontRenderer: no font found (assets/fonts/DejaVuSans.ttf); text is not drawn");
        return;
    }
    TTF_Font* regular = TTF_OpenFont(fontFile_.string().c_str(), kMetricSize);
    // The same file is opened twice because a style belongs to the handle: setting bold on a
    // single one would change the regular metrics too.
    TTF_Font* bold = TTF_OpenFont(fontFile_.string().c_str(), kMetricSize);
    if (!regular || !bold) {
        Debug::LogError("FontRenderer: " + fontFile_.string() + ": " + TTF_GetError());
        if (regular) TTF_CloseFont(regular);
        if (bold) TTF_CloseFont(bold);
        // An empty path is the sign for having no font: GetGlyph then refuses every character and
        // the destructor leaves the default Font alone.
        fontFile_.clear();
        return;
    }
    TTF_SetFontStyle(bold, TTF_STYLE_BOLD);
    Font::SetDefault(std::make_shared<TtfFont>(regular, bold));
    GlyphAtlas::SetCurrent(this);
}

FontRenderer::~FontRenderer() {
    // Another atlas may have become current since, and that one must stay.
    if (GlyphAtlas::current() == this) GlyphAtlas::SetCurrent(nullptr);
    if (!fontFile_.empty()) Font::SetDefault(nullptr);
    faces_.clear();
}

// Keeps one open font per pixel size and style, since a TTF handle carries a single size and style
// at a time.
FontRenderer::Face* FontRenderer::FaceFor(int pixelSize, int style) {
    auto key = std::make_tuple(pixelSize, style);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    face->font = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    if (face->font) TTF_SetFontStyle(face->font, style);
    Face* raw = face.get();
    faces_.emplace(key, std::move(face));
    return raw->font ? raw : nullptr;
}

void FontRenderer::BeginFrame() {
    // Clearing waits for the start of a frame because glyphs handed out earlier still point at
    // their places in the texture. missing_ is kept, as its entries do not depend on what the
    // atlas holds.
    if (!full_) return;
    // Start over: every glyph is drawn again as it is asked for.
    full_ = false;
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    texture_->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(kAtlasSize) * kAtlasSize));
    texture_->Apply();
}

bool FontRenderer::GetGlyph(char32_t cp, int pixelSize, bool bold, bool italic, Glyph& glyph) {
    // Spaces and control characters have nothing to draw.
    if (fontFile_.empty() || cp <= U' ' || cp > 0xFFFF) return false;
    int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    auto key = std::make_tuple(cp, pixelSize, style);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        glyph = it->second;
        return true;
    }
    if (missing_.count(key)) return false;
    Face* face = FaceFor(pixelSize, style);
    if (face == nullptr || !TTF_GlyphIsProvided32(face->font, static_cast<Uint32>(cp))) {
        missing_[key] = true;
        return false;
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face->font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        missing_[key] = true;
        return false;
    }
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, which is why the copy
    // below finds alpha at byte 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return false;
    const int w = rgba->w, h = rgba->h;
    // A glyph too big even for an empty atlas is recorded as missing; otherwise it would mark the
    // atlas full again and again.
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) {
        SDL_FreeSurface(rgba);
        missing_[key] = true;
        return false;
    }
    // One empty pixel separates neighbours so that filtering does not mix them. At shelfX_ 1000 a
    // glyph 30 wide needs 1031, more than 1024, so a new shelf opens below the tallest glyph of
    // this one.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) {
        // Full: this frame goes without the glyph; the atlas starts over next frame.
        full_ = true;
        SDL_FreeSurface(rgba);
        return false;
    }
    const int x0 = shelfX_, y0 = shelfY_;
    SDL_LockSurface(rgba);
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* line = bytes + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
        for (int col = 0; col < w; ++col) {
            std::uint8_t a = line[col * 4 + 3];
            if (a == 0) continue;
            // SDL rows run from the top and the atlas counts from the bottom, so row 0 lands at y0
            // + h - 1. The colour is plain white; only alpha carries the shape.
            texture_->SetPixel(x0 + col, y0 + (h - 1 - row), Color(1.0f, 1.0f, 1.0f, a / 255.0f));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture_->Apply();
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);

    Glyph g;
    // Texture coordinates are fractions of the atlas: x0 256 with w 32 gives 0.25 and 0.03125.
    g.uv = Rect(static_cast<float>(x0) / kAtlasSize, static_cast<float>(y0) / kAtlasSize,
                static_cast<float>(w) / kAtlasSize, static_cast<float>(h) / kAtlasSize);
    g.left = 0.0f;
    // The surface is taken to start at the pen position, with its top edge one ascent above the
    // baseline.
    g.top = static_cast<float>(TTF_FontAscent(face->font));
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    glyphs_[key] = g;
    glyph = g;
    return true;
}

}  // namespace engine
