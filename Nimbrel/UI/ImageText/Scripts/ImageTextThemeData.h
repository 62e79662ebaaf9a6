#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/UI/ImageText/Scripts/ImageMetaData.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextEnums.h"
#include "engine/math/Vector2.h"

namespace Velmora::UI {

// The characters of one theme, indexed by CharacterType. Lookups past the end
// of the list give the fallbacks.
class ImageTextThemeData {
public:
    ImageTextTheme Theme() const { return _theme; }

    int GetImagePathCounts() const { return static_cast<int>(_characterImageMetaDatas.size()); }
    // Empty past the end.
    std::string GetProperPath(int index) const;
    std::shared_ptr<engine::Sprite> GetProperSprite(int index) const;
    // (0.5, 0) past the end.
    engine::Vector2 GetProperPivot(int index) const;
    // (100, 100) past the end.
    engine::Vector2 GetProperSize(int index) const;

    void VisitFields(engine::FieldVisitor& v);

private:
    const ImageMetaData* At(int index) const;

    ImageTextTheme _theme = ImageTextTheme::None;
    std::vector<ImageMetaData> _characterImageMetaDatas;
};

}  // namespace Velmora::UI
