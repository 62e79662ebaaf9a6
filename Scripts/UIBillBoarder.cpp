/*
 * Turns its object every LateUpdate to match the camera's orientation, using the main camera if
 * none was set by Start.
 */
#include "Scripts/UIBillBoarder.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(UIBillBoarder)

using namespace engine;

void UIBillBoarder::VisitOwnFields(FieldVisitor& v) {
    Field(v, "targetCamera", targetCamera);
}

void UIBillBoarder::Start() {
    if (!targetCamera) targetCamera = Ref<Camera>(Camera::main());
}

void UIBillBoarder::LateUpdate() {
    Camera* camera = targetCamera.get();
    if (camera == nullptr) return;
    Transform* tf = transform();
    const Transform* cam = camera->transform();
    // Aims along the camera's forward, not at its position, so labels stay parallel to the view.
    tf->LookAt(tf->position() + cam->forward(), cam->up());
}
