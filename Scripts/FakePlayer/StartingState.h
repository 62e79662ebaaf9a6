#pragma once

#include "Scripts/FakePlayer/FakePlayer.h"

// Walking out ahead after the start-up.
class FakePlayer::StartingState : public StateBase<FakePlayer> {
public:
    const char* Name() const override { return "Starting"; }
    void Enter(FakePlayer* owner) override;
    void Exit() override;
    void Update() override;
};
