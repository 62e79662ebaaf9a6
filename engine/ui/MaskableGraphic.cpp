/*
 * Reports whether a graphic currently serves as a mask's shape, which needs an active Mask on the
 * same object.
 */
#include "engine/ui/MaskableGraphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Mask.h"

namespace engine {

bool MaskableGraphic::isMaskingGraphic() const {
    Mask* m = GetComponent<Mask>();
    return m != nullptr && m->MaskEnabled();
}

void MaskableGraphic::VisitOwnFields(FieldVisitor& v) {
    Field(v, "maskable", maskable_);
}

}  // namespace engine
