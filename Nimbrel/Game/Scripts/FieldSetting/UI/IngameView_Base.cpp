/*
 * Lists the row references of the standings panel for the field visitor.
 */
#include "Nimbrel/Game/Scripts/FieldSetting/UI/IngameView_Base.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Tarvick::Field::IngameView_Base)

namespace Tarvick::Field {

void IngameView_Base::Rank::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "GO_Self", GO_Self);
    engine::Field(v, "RTF_Self", RTF_Self);
    engine::Field(v, "IMG_BG", IMG_BG);
    engine::Field(v, "TMP_Desc", TMP_Desc);
    engine::Field(v, "TMP_Level", TMP_Level);
}

// The panel adds just the row list; the parts of one row are named in Rank::VisitFields.
void IngameView_Base::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "LIST_CLS_Rank", LIST_CLS_Rank);
}

}  // namespace Tarvick::Field
