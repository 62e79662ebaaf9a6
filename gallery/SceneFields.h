#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DocumentContext.h"

namespace engine {
class Component;
class Object;
}  // namespace engine

namespace gallery {

// Sets a component's scene fields as a scene document would, for pages that
// wire kit components whose fields have no setters:
//
//   SceneFields fields;
//   fields.Apply(effector, {{"_particleOrigin", fields.Ref(coin)}, {"_particleCount", 40}});
class SceneFields {
public:
    // A reference to an object or component made by the page.
    nlohmann::json Ref(engine::Object* object);
    // Logs the first field that does not fit and leaves the rest unset.
    void Apply(engine::Component* component, const nlohmann::json& fields);

private:
    engine::DocumentContext context_;
    std::int64_t next_ = 1;
};

}  // namespace gallery
