/*
 * Declares a state without data of its own: the owner's movable flag decides its end.
 */
#pragma once

#include "Scripts/FakePlayer/FakePlayer.h"

// Standing stunned until movable again.
class FakePlayer::StunningState : public StateBase<FakePlayer> {
public:
    const char* Name() const override { return "Stunning"; }
    void Enter(FakePlayer* owner) override;
    void Exit() override;
    void Update() override;
};
