#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// A texture with its pixels on the CPU: RGBA, 8 bits per channel, rows from
// the bottom. SetPixel and friends change the CPU copy; Apply marks it for
// upload (a renderer compares updateCount()).
class Texture2D : public Asset {
public:
    static constexpr int kMaxSize = 16384;

    // A width x height texture, transparent black; sizes are kept in [1, kMaxSize].
    Texture2D(int width, int height);

    static std::shared_ptr<Texture2D> Create(int width, int height);
    // A shared 4 x 4 opaque white texture.
    static const std::shared_ptr<Texture2D>& whiteTexture();

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 texelSize() const { return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)}; }

    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    bool isReadable() const { return readable_; }

    // Coordinates outside the texture follow the wrap mode.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // u, v in [0, 1] across the texture, sampled bilinearly.
    Color GetPixelBilinear(float u, float v) const;
    // Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, const Color& color);

    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    // A wrong number of pixels is refused with an error.
    bool SetPixels(const std::vector<Color>& pixels);
    bool SetPixels32(const std::vector<Color32>& pixels);

    // Marks the pixels as changed for the renderer.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    std::uint64_t updateCount() const { return updateCount_; }

    // New size; the pixels become transparent black.
    bool Reinitialize(int width, int height);

private:
    int Wrap(int coordinate, int size) const;

    int width_ = 1;
    int height_ = 1;
    std::vector<Color32> pixels_;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    FilterMode filterMode_ = FilterMode::Bilinear;
    bool readable_ = true;
    std::uint64_t updateCount_ = 0;
};

}  // namespace engine
