#pragma once

#include "Scripts/Resident/Resident.h"

// Running after the target with the angry effect, kept out of the houses.
class Resident::ChasingState : public StateBase<Resident> {
public:
    const char* Name() const override { return "Chasing"; }
    void Enter(Resident* owner) override;
    void Exit() override;
    void Update() override;
};
