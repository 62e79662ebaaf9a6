#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The engine's shared random number generator (xorshift128). Same seed, same
// sequence. Float ranges include both ends; the integer range excludes its
// upper end.
class Random {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    static void InitState(int seed);
    static State state();
    static void SetState(const State& state);

    // A float in [0, 1], both ends included.
    static float value();
    // A float in [min, max], both ends included (either order).
    static float Range(float min, float max);
    // An int in [min, max); min when the two are equal. With max < min the
    // result lies in (max, min].
    static int Range(int min, int max);

    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

    // The next raw 32-bit output.
    static std::uint32_t NextUInt();

private:
    static State& Current();
};

}  // namespace engine
