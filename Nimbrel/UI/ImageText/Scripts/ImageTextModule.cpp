/*
 * Passes the module's base prefab reference to a field visitor and registers the module as an
 * engine component.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageTextModule.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Velmora::UI {

void ImageTextModule::VisitOwnFields(engine::FieldVisitor& v) { engine::Field(v, "_basePrefab", _basePrefab); }

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::ImageTextModule)
