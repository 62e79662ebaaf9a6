/*
 * Fills component fields from JSON. Ref files an object under a new number in the context that
 * Apply reads with, so a reference must be used with the same SceneFields that made it.
 */
#include "gallery/SceneFields.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/core/Object.h"

namespace gallery {

nlohmann::json SceneFields::Ref(engine::Object* object) {
    const std::int64_t id = next_++;
    context_.objectsById[id] = object;
    return {{"ref", id}};
}

void SceneFields::Apply(engine::Component* component, const nlohmann::json& fields) {
    context_.file = "gallery page";
    engine::JsonReadVisitor visitor(fields, "fields", context_);
    component->VisitFields(visitor);
    visitor.Finish();
    if (visitor.failed()) engine::Debug::LogError(visitor.error());
}

}  // namespace gallery
