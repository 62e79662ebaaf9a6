/*
 * Converts between PNG data and textures, and builds sprites from a picture plus an optional JSON
 * sidecar. Decoded images pass a size check before they become textures, and the sprite path
 * starts from the texture path. Static initialisers register both file loaders with Resources.
 * Failures to load the picture go back to the caller, while a bad sidecar is only logged and the
 * sprite is still made.
 */
#include "engine/render/ImageConversion.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Resources.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Needs exactly `count` numbers. On failure `out` may already hold the first few, so callers read
// it only after success.
bool ReadNumbers(const nlohmann::json& j, float* out, std::size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        // Checked after narrowing, because a number such as 1e300 is finite as a double but not as
        // a float.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// Expects four bytes per pixel in rgba and a size the caller has already checked. Rows are copied
// in the order the codec gives them.
std::shared_ptr<Texture2D> TextureFromImage(const PngCodec::Image& image) {
    auto texture = Texture2D::Create(image.width, image.height);
    std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = Color32(image.rgba[i * 4], image.rgba[i * 4 + 1], image.rgba[i * 4 + 2], image.rgba[i * 4 + 3]);
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Cuts at the first dot, not the last: "Hero.idle.png" becomes "Hero", and its sidecar is then
// "Hero.sprite.json".
std::string Stem(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    return name.substr(0, name.find('.'));
}

// The initialiser does the registering as a side effect; the constant itself is not read. Both
// loaders take .png, and the asset type tells them apart.
[[maybe_unused]] const bool textureLoader = Resources::RegisterLoader<Texture2D>(
    {".png"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return ImageConversion::LoadTextureFile(file, error);
    });

[[maybe_unused]] const bool spriteLoader = Resources::RegisterLoader<Sprite>(
    {".png"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return ImageConversion::LoadSpriteFile(file, error);
    });

}  // namespace

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    PngCodec::Image image;
    image.width = texture.width();
    image.height = texture.height();
    std::vector<Color32> pixels = texture.GetPixels32();
    if (pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) return {};
    image.rgba.resize(pixels.size() * 4);
    // Pixel i fills bytes 4i to 4i + 3, so pixel 2 starts at byte 8.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        image.rgba[i * 4] = pixels[i].r;
        image.rgba[i * 4 + 1] = pixels[i].g;
        image.rgba[i * 4 + 2] = pixels[i].b;
        image.rgba[i * 4 + 3] = pixels[i].a;
    }
    std::vector<std::uint8_t> out;
    std::string error;
    if (!PngCodec::Encode(image, out, error)) {
        Debug::LogError("ImageConversion.EncodeToPNG: " + error);
        return {};
    }
    return out;
}

// Decodes and checks the size before touching the texture, so damaged or oversized data leaves the
// old picture in place.
bool ImageConversion::LoadImage(Texture2D& texture, const std::vector<std::uint8_t>& bytes) {
    PngCodec::Image image;
    std::string error;
    if (!PngCodec::Decode(bytes, image, error)) {
        Debug::LogError("ImageConversion.LoadImage: " + error);
        return false;
    }
    if (image.width > Texture2D::kMaxSize || image.height > Texture2D::kMaxSize) {
        Debug::LogError("ImageConversion.LoadImage: the picture is too large");
        return false;
    }
    auto decoded = TextureFromImage(image);
    // Resized first, so that the texture has room for exactly the pixels set next.
    if (!texture.Reinitialize(image.width, image.height)) return false;
    if (!texture.SetPixels32(decoded->GetPixels32())) return false;
    texture.Apply();
    return true;
}

std::shared_ptr<Texture2D> ImageConversion::LoadTextureFile(const std::filesystem::path& file, std::string& error) {
    PngCodec::Image image;
    if (!PngCodec::DecodeFile(file, image, error)) return nullptr;
    // Checked before the texture is created, as TextureFromImage does no checking of its own.
    if (image.width < 1 || image.height < 1 || image.width > Texture2D::kMaxSize ||
        image.height > Texture2D::kMaxSize) {
        error = file.string() + ": the picture's size is outside what a texture holds";
        return nullptr;
    }
    auto texture = TextureFromImage(image);
    texture->SetName(Stem(file));
    return texture;
}

// Every key is optional, so an empty object succeeds and changes nothing. Errors begin with the
// key's path, which the caller joins to the file name.
bool ImageConversion::ParseSpriteSettings(const nlohmann::json& json, SpriteSettings& s, std::string& error) {
    if (!json.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "pivot") {
            float p[2];
            if (!ReadNumbers(*it, p, 2)) return error = "/pivot: expected [x, y]", false;
            s.pivotX = p[0];
            s.pivotY = p[1];
        } else if (key == "border") {
            float b[4];
            if (!ReadNumbers(*it, b, 4)) return error = "/border: expected [left, bottom, right, top]", false;
            // All four values are checked before the copy, so a negative one leaves s.border as it
            // was.
            for (float v : b) {
                if (v < 0.0f) return error = "/border: values must not be negative", false;
            }
            std::copy(b, b + 4, s.border);
        } else if (key == "pixelsPerUnit") {
            // The type test comes first because get throws on a non-number. Values that become
            // zero or infinite as a float are refused too.
            if (!it->is_number() || !(it->get<float>() > 0.0f) || !std::isfinite(it->get<float>())) {
                return error = "/pixelsPerUnit: expected a positive number", false;
            }
            s.pixelsPerUnit = it->get<float>();
        } else {
            // Unknown keys are errors, so a misspelt "pivto" is reported and not silently ignored.
            return error = JsonFile::Child("", key) + ": unknown key", false;
        }
    }
    return true;
}

std::shared_ptr<Sprite> ImageConversion::LoadSpriteFile(const std::filesystem::path& file, std::string& error) {
    auto texture = LoadTextureFile(file, error);
    if (!texture) return nullptr;
    // Keeps filtering at the picture's edges from blending in the opposite edge.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    SpriteSettings settings;
    std::filesystem::path sidecar = file.parent_path() / (Stem(file) + ".sprite.json");
    std::error_code ec;
    // The error_code overload does not throw; a failed lookup counts as having no sidecar.
    if (std::filesystem::is_regular_file(sidecar, ec)) {
        nlohmann::json doc;
        std::string e;
        // Parsed apart from `settings`, since a failed parse can leave some keys filled in. Only a
        // complete result is taken over, so a bad border does not leave a changed pivot behind.
        SpriteSettings parsed;
        if (!JsonFile::Read(sidecar, doc, e)) {
            Debug::LogError(e + "; the sprite keeps its defaults");
        } else if (!ParseSpriteSettings(doc, parsed, e)) {
            Debug::LogError(JsonFile::Message(sidecar.string(), "", e) + "; the sprite keeps its defaults");
        } else {
            settings = parsed;
        }
    }
    float w = static_cast<float>(texture->width());
    float h = static_cast<float>(texture->height());
    Vector4 border(settings.border[0], settings.border[1], settings.border[2], settings.border[3]);
    // x and z are left and right, y and w bottom and top. On a picture 100 wide, 60 + 60 is
    // refused while 50 + 50 still fits. One bad axis drops the whole border, but pivot and
    // pixelsPerUnit stay.
    if (border.x + border.z > w || border.y + border.w > h) {
        Debug::LogError(JsonFile::Message(sidecar.string(), "/border", "wider than the picture; no border used"));
        border = Vector4::zero();
    }
    auto sprite = Sprite::Create(texture, Rect(0.0f, 0.0f, w, h), Vector2(settings.pivotX, settings.pivotY),
                                 settings.pixelsPerUnit, border);
    if (!sprite) {
        error = file.string() + ": the sprite could not be made";
        return nullptr;
    }
    sprite->SetName(Stem(file));
    return sprite;
}

}  // namespace engine
