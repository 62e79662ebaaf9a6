#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextThemeData.h"
#include "engine/core/ScriptableObject.h"

namespace Velmora::UI {

// The image text settings asset: per theme the sprite path, pivot and size of
// every character (theme t at index t - 1), whether printers keep their own
// pools, and the glyph template. Loaded on first use and kept; a missing asset
// is reported once and reads as empty settings.
class ImageTextSetting : public engine::ScriptableObject {
public:
    static constexpr const char* RESOURCE_PATH = "Velmora/ImageText/ImageTextSetting";

    static const std::vector<ImageTextThemeData>& ImageTextThemeDatas();
    static bool SetInnerObjectPool();
    static const std::string& BaseImageTextPrefabPath();

    // The loaded settings (empty ones when the asset is missing). Loaded again
    // only when the asset root has changed.
    static const ImageTextSetting& Current();
    // Forgets the loaded settings: the next use reads the asset again.
    static void ClearCache();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    struct Cache;
    static Cache& TheCache();

    bool _setInnerObjectPool = false;
    std::string _baseImageTextPrefabPath;
    std::vector<ImageTextThemeData> _datas;
};

}  // namespace Velmora::UI
