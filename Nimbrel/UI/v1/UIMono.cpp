/*
 * Hands the view's scene-filled component references to a field visitor under their member names;
 * the event handlers are empty defaults defined in the header.
 */
#include "Nimbrel/UI/v1/UIMono.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::UI::UIMono)

namespace Velmora::UI {

void UIMono::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "m_Txt", m_Txt);
    engine::Field(v, "m_TMP", m_TMP);
    engine::Field(v, "m_Img", m_Img);
    engine::Field(v, "m_Btn", m_Btn);
    engine::Field(v, "m_Rt", m_Rt);
    engine::Field(v, "m_If", m_If);
    engine::Field(v, "m_Go", m_Go);
    engine::Field(v, "m_Transform", m_Transform);
}

}  // namespace Velmora::UI
