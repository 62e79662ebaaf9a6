/*
 * Registers the settings type with the engine and hands its six fields to a visitor by name.
 */
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageSettings.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_SETTINGS(Velmora::Util::STM::SimpleToastMessageSettings)

namespace Velmora::Util::STM {

// The strings are the names a visitor sees; they are independent of the C++ member names, so
// renaming a member does not require changing its string.
void SimpleToastMessageSettings::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "_bgSprite", _bgSprite);
    engine::Field(v, "_bgColor", _bgColor);
    engine::Field(v, "_posOffset", _posOffset);
    engine::Field(v, "_fontAsset", _fontAsset);
    engine::Field(v, "_fontMaterial", _fontMaterial);
    engine::Field(v, "_sortingOrder", _sortingOrder);
}

}  // namespace Velmora::Util::STM
