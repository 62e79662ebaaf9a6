#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture2D;

// How a surface looks: a main colour (its alpha below 1 makes it blend), an
// optional main texture multiplied in, an emission colour added on top, and
// whether light affects it. Materials are shared between renderers; a
// renderer's material() makes its own copy first.
//
// Loaded from "<path>.json": {"color": [r, g, b, a], "mainTexture": "path",
// "emission": [r, g, b], "unlit": false} (every key optional).
class Material : public Asset {
public:
    explicit Material(std::string name = "Default-Material");
    static std::shared_ptr<Material> Create(const Color& color = Color::white(), std::string name = {});
    // The shared white lit material of new renderers.
    static const std::shared_ptr<Material>& defaultMaterial();

    // A copy with the same values, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    const Color& color() const { return color_; }
    void SetColor(const Color& color);
    const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture2D> texture);
    const Vector2& mainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(const Vector2& scale);
    const Vector2& mainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(const Vector2& offset);
    const Color& emissionColor() const { return emission_; }
    void SetEmissionColor(const Color& color);
    bool unlit() const { return unlit_; }
    void SetUnlit(bool unlit);
    // Drawn after the opaque objects, blended, when the colour's alpha is below 1.
    bool transparent() const { return color_.a < 0.999f; }

    // Rises with every change.
    std::uint64_t version() const { return version_; }

    // Reads the JSON form described above; nullptr and `error` (with the key) on bad data.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json, std::string& error);

private:
    Color color_ = Color::white();
    std::shared_ptr<Texture2D> mainTexture_;
    Vector2 mainTextureScale_{1.0f, 1.0f};
    Vector2 mainTextureOffset_{0.0f, 0.0f};
    Color emission_ = Color::black();
    bool unlit_ = false;
    std::uint64_t version_ = 1;
};

}  // namespace engine
