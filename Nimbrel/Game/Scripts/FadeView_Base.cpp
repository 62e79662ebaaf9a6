/*
 * Lists the two cover images for the field visitor; FadeView lists its own field separately.
 */
#include "Nimbrel/Game/Scripts/FadeView_Base.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Tarvick::Util::FadeView_Base)

namespace Tarvick::Util {

void FadeView_Base::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "IMG_Mask", IMG_Mask);
    engine::Field(v, "IMG_Fade", IMG_Fade);
}

}  // namespace Tarvick::Util
