/*
 * Draws pseudo-random numbers from one process-wide state and shapes them into floats, ints,
 * points and rotations. The draws all come from NextUInt, which advances that state, so an extra
 * or reordered call changes what later callers get. Passing a saved state() to SetState replays
 * the sequence from there.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Random::State& Random::Current() {
    static State state = [] {
        State s;
        s.s0 = 0x12345678u;
        s.s1 = s.s0 * 1812433253u + 1u;
        s.s2 = s.s1 * 1812433253u + 1u;
        s.s3 = s.s2 * 1812433253u + 1u;
        return s;
    }();
    return state;
}

// The multiply-and-add chain spreads one seed over four words and keeps them from all being zero,
// a state xorshift never leaves: seed 0 gives s0 = 0 but s1 = 1.
void Random::InitState(int seed) {
    State& s = Current();
    s.s0 = static_cast<std::uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
}

Random::State Random::state() { return Current(); }

void Random::SetState(const State& state) { Current() = state; }

std::uint32_t Random::NextUInt() {
    State& s = Current();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

float Random::value() {
    // 23 random bits over their maximum: 0 and 1 are both reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) {
    float t = value();
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    // Equal bounds return without a draw, so the state does not advance.
    if (min == max) return min;
    // Multiply-shift maps a 32-bit draw onto the span without a modulo.
    if (max > min) {
        // Widened to 64 bits first, since max - min can overflow an int. For Range(0, 10), a draw
        // of 0x80000000 gives r = 5.
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
        return static_cast<int>(min + static_cast<std::int64_t>(r));
    }
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
    std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(min - static_cast<std::int64_t>(r));
}

Vector2 Random::insideUnitCircle() {
    // Polar form: uniform over the disc, one draw pair per call.
    float angle = value() * 2.0f * Mathf::PI;
    // Area grows with the square of the radius, so without the root points would crowd the centre:
    // 0.25 gives radius 0.5.
    float radius = std::sqrt(value());
    return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

Vector3 Random::insideUnitSphere() {
    Vector3 dir = onUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root: 0.125 gives radius 0.5.
    float radius = std::cbrt(value());
    return dir * radius;
}

Quaternion Random::rotation() {
    // Uniform random rotation (Shoemake).
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

}  // namespace engine
