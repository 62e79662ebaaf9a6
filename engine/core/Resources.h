#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class GameObject;

// Loads assets by resource path from <asset root>/resources, once, and caches
// them for the running engine. A missing path gives nothing (callers log their
// own messages); a damaged file is logged with its path and what is wrong.
//
//   auto sprite = Resources::Load<Sprite>("CountryFlag/CountryFlag3");
//   GameObject* tpl = Resources::LoadTemplate("Navigator/NavigatorUnit_FakePlayer1");
class Resources {
public:
    // Reads `file` into an asset; returns nullptr and sets `error` on failure.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

    // Installs the loader of an asset type for the given file extensions
    // (".png", ".json" ...), tried in order. Call from a static initializer
    // in the asset type's .cpp.
    static bool RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    template <class T>
    static bool RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        return RegisterLoader(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
    }

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(std::type_index(typeid(T)), path));
    }
    static std::shared_ptr<Asset> LoadAsset(std::type_index type, std::string_view path);

    // A template (an object tree kept out of every scene, never awake); copy it
    // with Instantiate. nullptr when there is none.
    static GameObject* LoadTemplate(std::string_view path);
    // The resource path of a loaded template object, or empty.
    static std::string TemplatePath(const GameObject* templateRoot);

    // The asset root (holding resources/ and scenes/): set explicitly, else
    // $RINGAWAY_ASSETS, else an "assets" folder next to the executable or one
    // of its parents, else ./assets.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    // Forgets cached assets that nothing else holds. Runs after every scene
    // load that replaces the loaded scenes.
    static void UnloadUnusedAssets();
};

}  // namespace engine
