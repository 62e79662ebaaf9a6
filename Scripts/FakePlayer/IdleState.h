#pragma once

#include "Scripts/FakePlayer/FakePlayer.h"

// A decision point: flee, ring or wander; it never stays.
class FakePlayer::IdleState : public StateBase<FakePlayer> {
public:
    const char* Name() const override { return "Idle"; }
    void Enter(FakePlayer* owner) override;
    void Exit() override;
    void Update() override;
};
