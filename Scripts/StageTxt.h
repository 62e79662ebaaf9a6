#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

// Title label with the stored stage number.
class StageTxt : public engine::Behaviour {
public:
    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Ref<engine::TextLabel> _tmp;
};
