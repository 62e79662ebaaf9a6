/*
 * Puts the stored stage number on the label, if one is set, when the component starts, then shows
 * the damage toast if that one-time notice is still due.
 */
#include "Scripts/StageTxt.h"

#include <string>

#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessage.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(StageTxt)

void StageTxt::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_tmp", _tmp);
}

void StageTxt::Start() {
    if (_tmp) _tmp->SetText("Stage " + std::to_string(StoredProgress::Stage()));
    if (StoredProgress::TakeDamageNotice()) {
        Velmora::Util::STM::SimpleToastMessage::Show(std::string(StoredProgress::DAMAGE_NOTICE));
    }
}
