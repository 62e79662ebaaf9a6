#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora::Util::SimpleCC {

// Marks a camera pose: its own transform is the pose, and it carries the
// vertical field of view the camera takes there.
class CameraInfo : public engine::Behaviour {
    ENGINE_CLASS(CameraInfo, engine::Behaviour)
public:
    float FieldOfView() const { return _fieldOfView; }
    // For poses built in code; scenes set the field of view as data.
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    float _fieldOfView = 60.0f;
};

}  // namespace Velmora::Util::SimpleCC
