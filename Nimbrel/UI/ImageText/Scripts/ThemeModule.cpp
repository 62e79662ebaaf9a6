/*
 * Hands the theme tag to field visitors under the key "_theme" and registers the component type.
 */
#include "Nimbrel/UI/ImageText/Scripts/ThemeModule.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace Velmora::UI {

void ThemeModule::VisitOwnFields(engine::FieldVisitor& v) { engine::Field(v, "_theme", _theme); }

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::ThemeModule)
