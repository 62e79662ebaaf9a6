#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Velmora::UI {

// Holds a glyph template object for a scene.
class ImageTextModule : public engine::Behaviour {
    ENGINE_CLASS(ImageTextModule, engine::Behaviour)
public:
    engine::GameObject* GetBasePrefab() const { return _basePrefab.get(); }
    void Release() { _basePrefab = {}; }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::GameObject> _basePrefab;
};

}  // namespace Velmora::UI
