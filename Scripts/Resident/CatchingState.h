#pragma once

#include "Scripts/Resident/Resident.h"

// The kick: lunges at the target, catches it 0.25 s in, stands until 1.5 s.
class Resident::CatchingState : public StateBase<Resident> {
public:
    static constexpr float WAIT_TIME = 1.5f;
    static constexpr float CATCH_AT = 1.25f;

    const char* Name() const override { return "Catching"; }
    void Enter(Resident* owner) override;
    void Exit() override;
    void Update() override;

private:
    float _timer = WAIT_TIME;
};
