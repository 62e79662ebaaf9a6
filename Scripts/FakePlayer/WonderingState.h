#pragma once

#include "Scripts/FakePlayer/FakePlayer.h"

// Walking to a random way point until a bell board is worth ringing.
class FakePlayer::WonderingState : public StateBase<FakePlayer> {
public:
    void Enter(FakePlayer* owner) override;
    void Exit() override;
    void Update() override;
};
