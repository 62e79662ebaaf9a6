/*
 * Passes a character's image path, sprite, pivot and size to a field visitor, each under its
 * member's own name.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageMetaData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"

namespace Velmora::UI {

void ImageMetaData::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "_characterImagePaths", _characterImagePaths);
    engine::Field(v, "_sprite", _sprite);
    engine::Field(v, "_pivot", _pivot);
    engine::Field(v, "_size", _size);
}

}  // namespace Velmora::UI
