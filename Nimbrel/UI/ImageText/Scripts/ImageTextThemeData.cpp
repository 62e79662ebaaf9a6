/*
 * Looks up a character's path, sprite, pivot and size by index, with At as the single bounds check
 * behind the getters. Negative indices get the same fallbacks as those past the end.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageTextThemeData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"

namespace Velmora::UI {

// Null marks an index out of range: with 12 entries, -1 and 12 both give null. The pointer refers
// into the vector, so it is only good while the list is unchanged.
const ImageMetaData* ImageTextThemeData::At(int index) const {
    if (index < 0 || index >= GetImagePathCounts()) return nullptr;
    return &_characterImageMetaDatas[static_cast<std::size_t>(index)];
}

std::string ImageTextThemeData::GetProperPath(int index) const {
    const ImageMetaData* data = At(index);
    return data ? data->CharacterImagePath() : std::string();
}

std::shared_ptr<engine::Sprite> ImageTextThemeData::GetProperSprite(int index) const {
    const ImageMetaData* data = At(index);
    // A null sprite is the fallback here, so callers have to allow for it.
    return data ? data->Sprite() : nullptr;
}

engine::Vector2 ImageTextThemeData::GetProperPivot(int index) const {
    const ImageMetaData* data = At(index);
    return data ? data->Pivot() : engine::Vector2(0.5f, 0.0f);
}

engine::Vector2 ImageTextThemeData::GetProperSize(int index) const {
    const ImageMetaData* data = At(index);
    return data ? data->Size() : engine::Vector2(100.0f, 100.0f);
}

void ImageTextThemeData::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "_theme", _theme);
    engine::Field(v, "_characterImageMetaDatas", _characterImageMetaDatas);
}

}  // namespace Velmora::UI
