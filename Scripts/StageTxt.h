#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

// Title label with the stored stage number; tells the player once per run when
// the stored progress was damaged.
class StageTxt : public engine::Behaviour {
    ENGINE_CLASS(StageTxt, engine::Behaviour)
public:
    void VisitOwnFields(engine::FieldVisitor& v);
    void Start() override;

private:
    engine::Ref<engine::TextLabel> _tmp;
};
