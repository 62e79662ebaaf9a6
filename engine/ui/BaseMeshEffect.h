#pragma once

#include "engine/ui/IMeshModifier.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;

// Base of components that change the mesh of the graphic on their object.
// Enabling, disabling or destroying one rebuilds the graphic's mesh.
// ModifyMesh is called even while disabled: start with `if (!IsActive()) return;`.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
    ENGINE_CLASS(BaseMeshEffect, UIBehaviour)
public:
    Graphic* graphic() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    BaseMeshEffect() = default;
};

}  // namespace engine
