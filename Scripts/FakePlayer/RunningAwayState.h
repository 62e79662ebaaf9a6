/*
 * Holds the hiding place chosen on entry and how near the bot must come to it.
 */
#pragma once

#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/HidingPlace.h"

// Fleeing a resident toward the nearest hiding place.
class FakePlayer::RunningAwayState : public StateBase<FakePlayer> {
public:
    const char* Name() const override { return "RunningAway"; }
    void Enter(FakePlayer* owner) override;
    void Exit() override;
    void Update() override;

    HidingPlace* TargetHidingPlace() const { return _targetHidingPlace.get(); }

private:
    engine::Ref<HidingPlace> _targetHidingPlace;
    // Compared with a squared distance: 1.0 means one unit, but 2.0 would mean about 1.41.
    float _hidingDistanceThreshold = 1.0f;
};
