#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Scripts/CharacterMover.h"
#include "Scripts/Ditcher.h"
#include "support/SceneDoc.h"

namespace ranking_test {

class StillMover : public CharacterMover {
public:
    using CharacterMover::CharacterMover;
    void _Init() override {}
    void _Release() override {}
    void _Update() override {}
};

// A prankster with a chosen name; the score is set through AddScore.
class NamedDitcher : public Ditcher {
public:
    void SetName(EFakeDitcherName name) { _name = name; }

protected:
    std::unique_ptr<CharacterMover> _GetMover() override {
        return std::make_unique<StillMover>(transform(), animator());
    }
};

using testing_support::SceneDoc;

}  // namespace ranking_test
