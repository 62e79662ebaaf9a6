/*
 * Builds, copies and edits surface settings, and reads them from JSON documents. The setters store
 * a value and raise version_, so a reader that remembers the number can tell that something has
 * changed. FromJson fills a new material through those same setters. The loader registered at the
 * end wraps FromJson with file reading, error text that names the file, and a name taken from the
 * file when the document gives none.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

namespace engine {

Material::Material(std::string name) : Asset(std::move(name)) {}

std::shared_ptr<Material> Material::Create(const Color& color, std::string name) {
    auto m = std::make_shared<Material>(name.empty() ? std::string("New Material") : std::move(name));
    m->SetColor(color);
    return m;
}

// The object is made on the first call and then shared, so a setter called through this pointer
// changes the look for every holder of it. Clone it before editing for one user.
const std::shared_ptr<Material>& Material::defaultMaterial() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>("Default-Material");
    return material;
}

std::shared_ptr<Material> Material::Clone() const {
    std::string n = name();
    // The suffix is 11 characters long. "Rock" becomes "Rock (Instance)", and cloning that keeps
    // the name instead of adding a second suffix. The length is tested first because size() - 11
    // would wrap around for a shorter name.
    if (n.size() < 11 || n.compare(n.size() - 11, 11, " (Instance)") != 0) n += " (Instance)";
    auto m = std::make_shared<Material>(std::move(n));
    // The fields are copied directly, so the copy's version starts at 1 whatever the source had
    // reached. The texture itself is shared, not duplicated. A field added to the class has to be
    // copied here too.
    m->color_ = color_;
    m->mainTexture_ = mainTexture_;
    m->mainTextureScale_ = mainTextureScale_;
    m->mainTextureOffset_ = mainTextureOffset_;
    m->emission_ = emission_;
    m->unlit_ = unlit_;
    return m;
}

void Material::SetColor(const Color& color) {
    color_ = color;
    ++version_;
}

void Material::SetMainTexture(std::shared_ptr<Texture2D> texture) {
    mainTexture_ = std::move(texture);
    ++version_;
}

void Material::SetMainTextureScale(const Vector2& scale) {
    mainTextureScale_ = scale;
    ++version_;
}

void Material::SetMainTextureOffset(const Vector2& offset) {
    mainTextureOffset_ = offset;
    ++version_;
}

void Material::SetEmissionColor(const Color& color) {
    emission_ = color;
    ++version_;
}

void Material::SetUnlit(bool unlit) {
    unlit_ = unlit;
    ++version_;
}

// Absent keys keep the defaults. The first bad or unknown key drops the half-filled material, and
// error then starts with the key, as in "/unlit: expected true or false".
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a material is a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>("Material");
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        std::string e;
        if (key == "color") {
            Color c;
            // The comma expression assigns error first and then returns nullptr; the other
            // failures below use the same form.
            if (!JsonMath::Read(*it, c, e)) return error = "/color: " + e, nullptr;
            m->SetColor(c);
        } else if (key == "emission") {
            Color c;
            if (!JsonMath::Read(*it, c, e)) return error = "/emission: " + e, nullptr;
            m->SetEmissionColor(c);
        } else if (key == "unlit") {
            if (!it->is_boolean()) return error = "/unlit: expected true or false", nullptr;
            m->SetUnlit(it->get<bool>());
        } else if (key == "mainTextureScale" || key == "mainTextureOffset") {
            Vector2 v;
            if (!JsonMath::Read(*it, v, e)) return error = "/" + key + ": " + e, nullptr;
            key == "mainTextureScale" ? m->SetMainTextureScale(v) : m->SetMainTextureOffset(v);
        } else if (key == "mainTexture") {
            // An explicit null counts as leaving the key out: no texture.
            if (it->is_null()) continue;
            if (!it->is_string()) return error = "/mainTexture: expected a resource path", nullptr;
            auto texture = Resources::Load<Texture2D>(it->get<std::string>());
            if (!texture) return error = "/mainTexture: no texture at '" + it->get<std::string>() + "'", nullptr;
            m->SetMainTexture(std::move(texture));
        } else if (key == "name") {
            if (it->is_string()) m->SetName(it->get<std::string>());
        } else {
            return error = "/" + key + ": unknown key", nullptr;
        }
    }
    return m;
}

namespace {
[[maybe_unused]] const bool registered = Resources::RegisterLoader<Material>(
    {".mat.json", ".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        nlohmann::json doc;
        if (!JsonFile::Read(file, doc, error)) return nullptr;
        std::string e;
        auto m = Material::FromJson(doc, e);
        if (!m) {
            error = JsonFile::Message(file.string(), "", e);
            return nullptr;
        }
        if (!doc.contains("name")) {
            std::string stem = file.filename().string();
            // Cuts at the first dot, so "rock.mat.json" gives "rock".
            m->SetName(stem.substr(0, stem.find('.')));
        }
        return m;
    });
}  // namespace

}  // namespace engine
