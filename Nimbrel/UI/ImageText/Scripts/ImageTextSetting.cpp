/*
 * Keeps one loaded settings object for the whole program and answers the static getters from it.
 * Each getter goes through Current, which loads the asset on first use, after ClearCache, or when
 * the asset root differs from the one remembered. The getters for themes and template path return
 * references into that object, so they should not be held across a reload.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageTextSetting.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Velmora::UI {

struct ImageTextSetting::Cache {
    std::shared_ptr<ImageTextSetting> settings;
    // The asset root at the time of loading, compared on each access to notice a change.
    std::filesystem::path root;
};

ImageTextSetting::Cache& ImageTextSetting::TheCache() {
    static Cache cache;
    return cache;
}

const ImageTextSetting& ImageTextSetting::Current() {
    Cache& cache = TheCache();
    const std::filesystem::path root = engine::Resources::Root();
    if (!cache.settings || root != cache.root) {
        cache.root = root;
        cache.settings = engine::Resources::Load<ImageTextSetting>(RESOURCE_PATH);
        if (!cache.settings) {
            engine::Debug::LogError(std::string("[ImageTextSetting] No settings asset at ") + RESOURCE_PATH +
                                    ": image text has no themes");
            // Storing empty settings makes the pointer non-null, so a missing asset is not looked
            // up and logged again until the root changes or the cache is cleared.
            cache.settings = std::make_shared<ImageTextSetting>();
        }
    }
    return *cache.settings;
}

void ImageTextSetting::ClearCache() { TheCache() = Cache{}; }

const std::vector<ImageTextThemeData>& ImageTextSetting::ImageTextThemeDatas() { return Current()._datas; }

bool ImageTextSetting::SetInnerObjectPool() { return Current()._setInnerObjectPool; }

const std::string& ImageTextSetting::BaseImageTextPrefabPath() { return Current()._baseImageTextPrefabPath; }

void ImageTextSetting::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "_setInnerObjectPool", _setInnerObjectPool);
    engine::Field(v, "_baseImageTextPrefabPath", _baseImageTextPrefabPath);
    engine::Field(v, "_datas", _datas);
}

}  // namespace Velmora::UI

ENGINE_SETTINGS(Velmora::UI::ImageTextSetting)
