/*
 * Gives the easing curves fixed numbers and pairs each number with its name through ENGINE_ENUM,
 * so a tween can carry its choice of curve as one value that EaseManager switches on.
 */
#pragma once

#include "engine/core/EnumInfo.h"

namespace engine::tween {

// Easing curves of the UI tween package. Unset takes the default (OutQuad
// for tweens, Linear for sequences).
enum class Ease {
    // Zero, so a value-initialised Ease means that no curve was chosen.
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    // An AnimationCurve given with SetEase(curve).
    Custom = 37,
};

}  // namespace engine::tween

// The list is written out separately from the enum, so a curve added, renamed or renumbered above
// needs the same change here; the numbers jump from 31 to 37 in both.
ENGINE_ENUM(engine::tween::Ease, {0, "Unset"}, {1, "Linear"}, {2, "InSine"}, {3, "OutSine"}, {4, "InOutSine"},
            {5, "InQuad"}, {6, "OutQuad"}, {7, "InOutQuad"}, {8, "InCubic"}, {9, "OutCubic"}, {10, "InOutCubic"},
            {11, "InQuart"}, {12, "OutQuart"}, {13, "InOutQuart"}, {14, "InQuint"}, {15, "OutQuint"},
            {16, "InOutQuint"}, {17, "InExpo"}, {18, "OutExpo"}, {19, "InOutExpo"}, {20, "InCirc"},
            {21, "OutCirc"}, {22, "InOutCirc"}, {23, "InElastic"}, {24, "OutElastic"}, {25, "InOutElastic"},
            {26, "InBack"}, {27, "OutBack"}, {28, "InOutBack"}, {29, "InBounce"}, {30, "OutBounce"},
            {31, "InOutBounce"}, {37, "Custom"});
