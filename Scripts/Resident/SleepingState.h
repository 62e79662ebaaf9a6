#pragma once

#include "Scripts/Resident/Resident.h"

// Inside the house: standing still until woken.
class Resident::SleepingState : public StateBase<Resident> {
public:
    const char* Name() const override { return "Sleeping"; }
    void Enter(Resident* owner) override;
    void Exit() override {}
    void Update() override {}
};
