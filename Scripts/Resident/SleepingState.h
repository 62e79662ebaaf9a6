#pragma once

#include "Scripts/Resident/Resident.h"

// Inside the house: standing still until woken.
class Resident::SleepingState : public StateBase<Resident> {
public:
    void Enter(Resident* owner) override;
    void Exit() override {}
    void Update() override {}
};
