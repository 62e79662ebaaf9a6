/*
 * Turns resource paths into cached assets and template objects. LoadAsset picks a loader by type,
 * tries its extensions under Root()/resources and caches what the loader returns; LoadTemplate
 * builds an object tree from a JSON document inside the template scene and remembers its root.
 * Both go through the path check first and share one per-engine cache, which also keeps each
 * damaged file from being logged twice. Loaders and the explicit root are process-wide and outlive
 * any engine.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TextAsset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};

// A function-local static, so that loaders can be registered from static initializers in other
// source files whatever order those run in.
std::map<std::type_index, LoaderEntry>& Loaders() {
    static std::map<std::type_index, LoaderEntry> loaders;
    return loaders;
}

fs::path& ExplicitRoot() {
    static fs::path root;
    return root;
}

// A resource path names a file under resources/: no absolute paths, no "..".
bool SafeResourcePath(std::string_view path) {
    // Backslashes are refused along with absolute paths. The loop compares whole path components,
    // so "a/../b" is refused while "a..b" passes.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    fs::path p{std::string(path)};
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::shared_ptr<Asset> LoadText(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    std::stringstream s;
    s << in.rdbuf();
    return std::make_shared<TextAsset>(s.str());
}

// Settings documents: {"type": "Velmora::Foo", "fields": {...}}.
std::shared_ptr<Asset> LoadSettings(const fs::path& file, std::type_index wanted, std::string& error) {
    nlohmann::json doc;
    if (!JsonFile::Read(file, doc, error)) return nullptr;
    // The requested type is only the fallback for a document without "type"; a named type replaces
    // it below. If the two are unrelated, the cast in Load<T> gives nullptr.
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(wanted);
    if (doc.is_object() && doc.contains("type")) {
        if (!doc["type"].is_string()) {
            error = JsonFile::Message(file.string(), "/type", "expected a type name");
            return nullptr;
        }
        info = TypeRegistry::Find(doc["type"].get<std::string>());
        if (!info || info->kind != TypeRegistry::Kind::Settings) {
            error = JsonFile::Message(file.string(), "/type",
                                      "unknown settings type '" + JsonFile::Printable(doc["type"].get<std::string>()) + "'");
            return nullptr;
        }
    }
    if (!info || info->kind != TypeRegistry::Kind::Settings) {
        error = JsonFile::Message(file.string(), "", "no settings type to read it as");
        return nullptr;
    }
    if (!doc.is_object()) {
        error = JsonFile::Message(file.string(), "", "expected an object with \"fields\"");
        return nullptr;
    }
    // An unknown top-level key rejects the whole file, so a misspelt "fields" is reported instead
    // of being read as a document without fields.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "type" && it.key() != "fields") {
            error = JsonFile::Message(file.string(), JsonFile::Child("", it.key()),
                                      "unknown key '" + JsonFile::Printable(it.key()) + "'");
            return nullptr;
        }
    }
    std::shared_ptr<ScriptableObject> settings = info->createSettings();
    DocumentContext context;
    context.file = file.string();
    static const nlohmann::json empty = nlohmann::json::object();
    // Both branches are lvalues, so this binds without copying the JSON. A missing "fields" reads
    // as an empty object.
    const nlohmann::json& fields = doc.contains("fields") ? doc["fields"] : empty;
    JsonReadVisitor reader(fields, "/fields", context);
    settings->VisitFields(reader);
    reader.Finish();
    if (reader.failed()) {
        error = reader.error();
        return nullptr;
    }
    return settings;
}

// The per-engine cache; templates are engine objects, so it dies with the engine.
class ResourceCache final : public EngineService {
public:
    // Keyed by type as well as path, so one path can be cached once for each type it is requested
    // as.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets;
    // Weak references: the cache does not keep a template alive, and a destroyed one reads as
    // empty and is loaded again.
    std::map<std::string, Ref<GameObject>> templates;
    // Reverse lookup for TemplatePath. Instance ids are never reused, so an entry left by a
    // destroyed template cannot match another object.
    std::map<InstanceId, std::string> templatePaths;
    std::map<std::string, bool> reported;  // damaged files already logged

    // emplace succeeds only for a new key, so the first error of a file is logged and later ones
    // are dropped, even when their text differs.
    void Report(const std::string& key, const std::string& error) {
        if (reported.emplace(key, true).second) Debug::LogError(error);
    }
};

ResourceCache& Cache() { return Engine::Current().GetService<ResourceCache>(); }

// Gives an empty path when the link cannot be read, which makes the search in Root() fall straight
// through to "assets".
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

// A second registration for the same type replaces the first. The constant result lets a static
// variable's initializer make the call.
bool Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    Loaders()[type] = LoaderEntry{std::move(extensions), std::move(loader)};
    return true;
}

// An empty path brings back the automatic search. Assets already cached stay as they were loaded
// from the earlier root.
void Resources::SetRoot(fs::path root) { ExplicitRoot() = std::move(root); }

fs::path Resources::Root() {
    if (!ExplicitRoot().empty()) return ExplicitRoot();
    if (const char* env = std::getenv("RINGAWAY_ASSETS"); env != nullptr && *env != '\0') return fs::path(env);
    std::error_code ec;
    // Climbs from the executable's folder: for /opt/game/bin/app it tries /opt/game/bin/assets,
    // then /opt/game/assets, and so on up.
    for (fs::path dir = ExecutableDir(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "assets" / "resources", ec) || fs::is_directory(dir / "assets" / "scenes", ec)) {
            return dir / "assets";
        }
        // The parent of "/" is "/" itself, so without this the loop would never end.
        if (dir == dir.parent_path()) break;
    }
    return fs::path("assets");
}

// Only successes are cached. A damaged or missing file is looked up again on the next call, so it
// can load once it has been put right on disk.
std::shared_ptr<Asset> Resources::LoadAsset(std::type_index type, std::string_view path) {
    if (!SafeResourcePath(path)) return nullptr;
    ResourceCache& cache = Cache();
    auto key = std::make_pair(type, std::string(path));
    if (auto it = cache.assets.find(key); it != cache.assets.end()) return it->second;

    fs::path base = Root() / "resources" / fs::path(std::string(path));
    std::vector<std::string> extensions;
    Loader loader;
    // A registered loader comes before the built-in handling, so registering one for TextAsset or
    // a settings type overrides it.
    if (auto it = Loaders().find(type); it != Loaders().end()) {
        extensions = it->second.extensions;
        loader = it->second.loader;
    } else if (type == std::type_index(typeid(TextAsset))) {
        extensions = {".txt", ".json", ".md", ".csv", ".bytes"};
        loader = LoadText;
    } else if (const auto* info = TypeRegistry::Find(type); info && info->kind == TypeRegistry::Kind::Settings) {
        extensions = {".json"};
        loader = [type](const fs::path& file, std::string& error) { return LoadSettings(file, type, error); };
    } else {
        return nullptr;
    }
    std::error_code ec;
    for (const std::string& ext : extensions) {
        fs::path file = base;
        // Appends the text without a separator and keeps dots already in the name: "map.v2"
        // becomes "map.v2.json".
        file += ext;
        // A missing file moves on to the next extension, but the first one that exists decides the
        // result: if it fails to load, later extensions are not tried.
        if (!fs::is_regular_file(file, ec)) continue;
        std::string error;
        std::shared_ptr<Asset> asset;
        try {
            asset = loader(file, error);
        } catch (const std::exception& e) {
            error = JsonFile::Message(file.string(), "", e.what());
        }
        if (!asset) {
            cache.Report(file.string(), error.empty() ? JsonFile::Message(file.string(), "", "could not be loaded") : error);
            return nullptr;
        }
        asset->SetResourcePath(std::string(path));
        // A name set by the loader wins; otherwise the last path component is used, so "UI/Icon"
        // becomes "Icon".
        if (asset->name().empty()) asset->SetName(fs::path(std::string(path)).filename().string());
        cache.assets[key] = asset;
        return asset;
    }
    return nullptr;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    if (!SafeResourcePath(path)) return nullptr;
    ResourceCache& cache = Cache();
    std::string key(path);
    if (auto it = cache.templates.find(key); it != cache.templates.end()) {
        if (GameObject* go = it->second.get()) return go;
    }
    fs::path file = Root() / "resources" / fs::path(key);
    file += ".json";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;

    nlohmann::json doc;
    std::string error;
    if (!JsonFile::Read(file, doc, error)) {
        cache.Report(file.string(), error);
        return nullptr;
    }
    Engine& engine = Engine::Current();
    // Objects created from here on belong to the template scene. The previous creation scene must
    // be put back before returning, or later objects would land among the templates.
    int previous = engine.scenes().SetCreationScene(engine.scenes().TemplateHandle());
    DocumentContext context;
    context.file = file.string();
    std::vector<GameObject*> roots;
    bool ok = SceneDocument::Create(doc, context, roots, error);
    engine.scenes().SetCreationScene(previous);
    if (ok && roots.size() != 1) {
        // Roots that were already built are destroyed here, since nothing would refer to them
        // after the failure.
        for (GameObject* r : roots) Object::DestroyImmediate(r);
        ok = false;
        error = JsonFile::Message(file.string(), "/objects",
                                  "a template needs exactly one root object, found " + std::to_string(roots.size()));
    }
    if (!ok) {
        cache.Report(file.string(), error);
        return nullptr;
    }
    GameObject* root = roots.front();
    cache.templates[key] = Ref<GameObject>(root);
    cache.templatePaths[root->GetInstanceID()] = key;
    return root;
}

std::string Resources::TemplatePath(const GameObject* templateRoot) {
    // HasCurrent is tested before Cache(), which needs a running engine. Only root ids are
    // recorded, so a child of a template gives an empty string.
    if (templateRoot == nullptr || !templateRoot->isTemplate() || !Engine::HasCurrent()) return {};
    ResourceCache& cache = Cache();
    auto it = cache.templatePaths.find(templateRoot->GetInstanceID());
    return it == cache.templatePaths.end() ? std::string() : it->second;
}

void Resources::UnloadUnusedAssets() {
    ResourceCache& cache = Cache();
    // A count of 1 means the cache is the only owner. An asset held by another cached asset may
    // stay until a later call. Templates are not touched.
    std::erase_if(cache.assets, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
