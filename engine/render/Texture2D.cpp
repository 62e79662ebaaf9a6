/*
 * Stores a texture's pixels on the CPU, row after row, and offers wrapped reads, filtered sampling
 * and bulk or single edits. pixels_ holds exactly width_ * height_ entries: construction and
 * Reinitialize() size it, and the bulk setters refuse other counts. Edits change only this array;
 * callers finish with Apply(), which raises updateCount_ to signal new contents. Once the texture
 * is no longer readable, pixel getters and setters log an error and leave the data alone.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {

bool CheckReadable(bool readable, const char* function) {
    if (!readable) Debug::LogError(std::string("Texture2D.") + function + ": the texture is not readable");
    return readable;
}

}  // namespace

// The array is sized from the clamped members, not the arguments, so width_ and height_ must be
// declared before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::clamp(width, 1, kMaxSize)), height_(std::clamp(height, 1, kMaxSize)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) { return std::make_shared<Texture2D>(width, height); }

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    // Created once on the first call and shared by all callers, so an edit to it would show
    // wherever it is used.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(4, 4);
        t->SetName("White");
        std::vector<Color32> px(16, Color32(255, 255, 255, 255));
        t->SetPixels32(px);
        t->Apply();
        return t;
    }();
    return white;
}

int Texture2D::Wrap(int c, int size) const {
    switch (wrapMode_) {
        case TextureWrapMode::Clamp:
            return std::clamp(c, 0, size - 1);
        case TextureWrapMode::Mirror: {
            const int period = size * 2;
            // C++ % keeps the sign of c, hence the second addition and modulo. For size 4 the
            // period is 8: c = 4 gives 3, and c = -1 gives 7, which folds back to 0.
            int m = ((c % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::MirrorOnce: {
            // Reflects once about the lower edge and then clamps: for size 4, -1 gives 0, -3 gives
            // 2 and -9 gives 3.
            int m = c < 0 ? -c - 1 : c;
            return std::clamp(m, 0, size - 1);
        }
        case TextureWrapMode::Repeat:
        default:
            // Wraps negative values too: for size 4, c = -1 gives 3 and c = 5 gives 1.
            return ((c % size) + size) % size;
    }
}

Color Texture2D::GetPixel(int x, int y) const { return static_cast<Color>(GetPixel32(x, y)); }

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (!CheckReadable(readable_, "GetPixel")) return {};
    const int wx = Wrap(x, width_);
    const int wy = Wrap(y, height_);
    return pixels_[static_cast<std::size_t>(wy) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(wx)];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable(readable_, "GetPixelBilinear")) return {};
    if (!std::isfinite(u) || !std::isfinite(v)) return {};
    // Pixel centres lie at half positions, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, an
    // even mix of columns 1 and 2.
    const float fx = u * static_cast<float>(width_) - 0.5f;
    const float fy = v * static_cast<float>(height_) - 0.5f;
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const float tx = fx - x0f;
    const float ty = fy - y0f;
    // Keep the integer conversion in range for huge coordinates.
    const int x0 = static_cast<int>(std::clamp(x0f, -1.0e8f, 1.0e8f));
    const int y0 = static_cast<int>(std::clamp(y0f, -1.0e8f, 1.0e8f));
    // The neighbours may fall outside the texture; GetPixel() wraps each one, so blending across
    // an edge follows the wrap mode.
    const Color a = GetPixel(x0, y0);
    const Color b = GetPixel(x0 + 1, y0);
    const Color c = GetPixel(x0, y0 + 1);
    const Color d = GetPixel(x0 + 1, y0 + 1);
    return Color::LerpUnclamped(Color::LerpUnclamped(a, b, tx), Color::LerpUnclamped(c, d, tx), ty);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!CheckReadable(readable_, "SetPixel")) return;
    // Unlike reads, writes do not wrap: a position outside the texture is silently ignored.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        Color32(color);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    if (!CheckReadable(readable_, "GetPixels")) return out;
    out.reserve(pixels_.size());
    for (const Color32& c : pixels_) out.push_back(static_cast<Color>(c));
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable(readable_, "GetPixels32")) return {};
    return pixels_;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
    if (!CheckReadable(readable_, "SetPixels")) return false;
    // Tested before anything is copied, so a refused call leaves the pixels as they were.
    if (pixels.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels: " + std::to_string(pixels.size()) + " pixels given for a " +
                        std::to_string(width_) + " x " + std::to_string(height_) + " texture");
        return false;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Color32(pixels[i]);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (!CheckReadable(readable_, "SetPixels32")) return false;
    if (pixels.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a " +
                        std::to_string(width_) + " x " + std::to_string(height_) + " texture");
        return false;
    }
    pixels_ = pixels;
    return true;
}

// The mipmap argument has no effect here. Giving up readability only sets the flag; the pixel
// array stays allocated.
void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    ++updateCount_;
    if (makeNoLongerReadable) readable_ = false;
}

bool Texture2D::Reinitialize(int width, int height) {
    // Out-of-range sizes are refused rather than clamped as in the constructor, and the texture
    // then keeps its old size and pixels.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Debug::LogError("Texture2D.Reinitialize: a size of " + std::to_string(width) + " x " +
                        std::to_string(height) + " is not valid");
        return false;
    }
    width_ = width;
    height_ = height;
    // Old pixels are discarded, since their row layout belongs to the previous width. updateCount_
    // is not raised here, so Apply() is still needed afterwards.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32());
    return true;
}

}  // namespace engine
