#pragma once

#include "engine/core/Asset.h"

namespace engine {

class FieldVisitor;

// A settings asset: plain reflected fields, loaded from a JSON document.
// Types register with ENGINE_SETTINGS so documents can name them.
class ScriptableObject : public Asset {
public:
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}

protected:
    ScriptableObject() = default;
};

}  // namespace engine
