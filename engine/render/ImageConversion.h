#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Sprite;
class Texture2D;

// PNG bytes to and from textures, and the PNG loaders of Resources:
// Resources::Load<Texture2D>("X") and Load<Sprite>("X") read X.png. A sprite
// is the whole picture with its pivot in the centre at 100 pixels per unit;
// an optional X.sprite.json beside it refines that:
//   {"pivot": [x, y], "border": [left, bottom, right, top], "pixelsPerUnit": n}
// (pivot normalised, border in pixels; every key optional).
class ImageConversion {
public:
    // The texture as PNG; empty (with an error) when it cannot be encoded.
    static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
    // Replaces the texture's size and pixels with the PNG's. False (texture
    // unchanged, error logged) for damaged data.
    static bool LoadImage(Texture2D& texture, const std::vector<std::uint8_t>& bytes);

    // A texture from a PNG file; nullptr and `error` (naming the file) on failure.
    static std::shared_ptr<Texture2D> LoadTextureFile(const std::filesystem::path& file, std::string& error);
    // A sprite from a PNG file and its optional sidecar. A damaged sidecar is
    // logged and its defaults are used.
    static std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, std::string& error);

    struct SpriteSettings {
        float pivotX = 0.5f;
        float pivotY = 0.5f;
        float border[4] = {0, 0, 0, 0};
        float pixelsPerUnit = 100.0f;
    };
    // Reads a sidecar document; false and `error` (with the key) on bad data,
    // leaving `settings` partly filled.
    static bool ParseSpriteSettings(const nlohmann::json& json, SpriteSettings& settings, std::string& error);
};

}  // namespace engine
