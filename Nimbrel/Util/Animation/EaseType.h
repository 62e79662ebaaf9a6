#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Velmora::Util {

// The easing curves of EaseUtil; the value is the index into EaseUtil::Functions.
// There are no in-out members: join two curves with EaseUtil::Interpolate(a, b, t).
enum class EaseType : std::int32_t {
    Linear = 0,
    SineIn = 1,
    SineOut = 2,
    QuadIn = 3,
    QuadOut = 4,
    CubicIn = 5,
    CubicOut = 6,
    QuartIn = 7,
    QuartOut = 8,
    QuintIn = 9,
    QuintOut = 10,
    ExpoIn = 11,
    ExpoOut = 12,
    CircIn = 13,
    CircOut = 14,
    BackIn = 15,
    BackOut = 16,
    ElasticIn = 17,
    ElasticOut = 18,
    BounceIn = 19,
    BounceOut = 20,
};

}  // namespace Velmora::Util

ENGINE_ENUM(Velmora::Util::EaseType, {0, "Linear"}, {1, "SineIn"}, {2, "SineOut"}, {3, "QuadIn"}, {4, "QuadOut"},
            {5, "CubicIn"}, {6, "CubicOut"}, {7, "QuartIn"}, {8, "QuartOut"}, {9, "QuintIn"}, {10, "QuintOut"},
            {11, "ExpoIn"}, {12, "ExpoOut"}, {13, "CircIn"}, {14, "CircOut"}, {15, "BackIn"}, {16, "BackOut"},
            {17, "ElasticIn"}, {18, "ElasticOut"}, {19, "BounceIn"}, {20, "BounceOut"});
