#pragma once

#include "Scripts/FakePlayer/FakePlayer.h"

// Standing in a hiding place while the chase lasts, at most five seconds a time.
class FakePlayer::HidingState : public StateBase<FakePlayer> {
public:
    const char* Name() const override { return "Hiding"; }
    void Enter(FakePlayer* owner) override;
    void Exit() override;
    void Update() override;

private:
    float _hidingDuration = 5.0f;
    float _timer = 0.0f;
};
