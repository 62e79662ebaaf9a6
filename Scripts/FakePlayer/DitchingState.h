#pragma once

#include "Scripts/FakePlayer/FakePlayer.h"

// Running to the chosen bell board.
class FakePlayer::DitchingState : public StateBase<FakePlayer> {
public:
    const char* Name() const override { return "Ditching"; }
    void Enter(FakePlayer* owner) override;
    void Exit() override;
    void Update() override;
};
