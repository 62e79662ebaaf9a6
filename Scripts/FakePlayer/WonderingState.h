#pragma once

#include "Scripts/FakePlayer/FakePlayer.h"

// Walking to a random way point until a bell board is worth ringing. A bot
// sent here to flee (chased with nowhere to hide) keeps to its way point
// until it arrives or is no longer chased.
class FakePlayer::WonderingState : public StateBase<FakePlayer> {
public:
    const char* Name() const override { return "Wondering"; }
    void Enter(FakePlayer* owner) override;
    void Exit() override;
    void Update() override;

    // Called just before the switch into this state.
    void SetFleeing() { _isFleeing = true; }
    bool IsFleeing() const { return _isFleeing; }

private:
    bool _isFleeing = false;
};
