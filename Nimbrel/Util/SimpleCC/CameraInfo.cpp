/*
 * Registers the pose component and exposes its field of view to field visitors, under the name
 * "_fieldOfView".
 */
#include "Nimbrel/Util/SimpleCC/CameraInfo.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::SimpleCC::CameraInfo)

namespace Velmora::Util::SimpleCC {

void CameraInfo::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_fieldOfView", _fieldOfView);
}

}  // namespace Velmora::Util::SimpleCC
