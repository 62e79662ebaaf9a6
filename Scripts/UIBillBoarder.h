#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

// Keeps a world-space label turned the way the camera looks.
class UIBillBoarder : public engine::Behaviour {
    ENGINE_CLASS(UIBillBoarder, engine::Behaviour)
public:
    engine::Ref<engine::Camera> targetCamera;

    void VisitOwnFields(engine::FieldVisitor& v);
    void Start() override;
    void LateUpdate() override;
};
