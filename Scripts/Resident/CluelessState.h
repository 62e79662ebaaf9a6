#pragma once

#include "Scripts/Resident/Resident.h"

// Out of the house without a target: searches, waits, then walks home by the board.
class Resident::CluelessState : public StateBase<Resident> {
public:
    const char* Name() const override { return "Clueless"; }
    void Enter(Resident* owner) override;
    void Exit() override {}
    void Update() override;

    bool IsReturning() const { return _isReturning; }
    float ReturnTimer() const { return _returnTimer; }

private:
    bool _isReturning = false;
    float _returnTimer = 4.0f;
};
