/*
 * Lists a light with the render system while it is enabled, and exposes its settings as named
 * fields.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() { Engine::Current().GetSystem<RenderSystem>().Register(*this); }

void Light::OnDisable() {
    // Unlike OnEnable, does nothing when there is no render system.
    if (auto* system = Engine::Current().FindSystem<RenderSystem>()) system->Unregister(*this);
}

// Unregisters again, whether or not the light was disabled first.
void Light::OnDestroy() { OnDisable(); }

void Light::VisitOwnFields(FieldVisitor& v) {
    Field(v, "type", type_);
    Field(v, "color", color_);
    Field(v, "intensity", intensity_);
}

}  // namespace engine

ENGINE_COMPONENT(engine::Light)
