/*
 * Registers the named pose component and exposes its Key field; the pose itself stays in the
 * object's transform.
 */
#include "Nimbrel/Util/SimpleTF/SimpleTransformInfo.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace Velmora::Util::SimpleTF {

void SimpleTransformInfo::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "Key", Key);
}

}  // namespace Velmora::Util::SimpleTF

ENGINE_COMPONENT(Velmora::Util::SimpleTF::SimpleTransformInfo)
