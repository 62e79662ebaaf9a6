// The engine's contact search side by side with Bullet's btDbvtBroadphase on
// the same spheres and the same motion: N spheres of radius 0.5 to 1.5 in a
// 200 x 20 x 200 box, one in ten moving each step by at most 0.1 per axis.
// Each step is pair finding plus a sphere test on each side; both must count
// the same overlapping spheres, every step. Reports both times per step and
// engine / bullet.
//
// The engine side searches as PhysicsSystem does: the broadphase keeps the
// boxes, is told only of the moved ones and looks only at pairs with a moved
// box; the box overlaps of two unmoved spheres carry over.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BroadPhase.h"

using namespace engine;

namespace {

constexpr float kSide = 200.0f;
constexpr float kHeight = 20.0f;
constexpr float kMinRadius = 0.5f;
constexpr float kMaxRadius = 1.5f;
constexpr float kMaxMove = 0.1f;
constexpr int kMoveOneIn = 10;

struct Sphere {
    Vector3 centre;
    float radius;
};

// Deterministic noise in [0, 1).
float Noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

bool SpheresOverlap(const Sphere& a, const Sphere& b) {
    const float r = a.radius + b.radius;
    return (a.centre - b.centre).sqrMagnitude() <= r * r;
}

// The scene and its motion, the same for both sides.
struct Scene {
    // side: of the square ground (the fixed-size scene's by default).
    explicit Scene(int count, float side = kSide) : side(side) {
        spheres.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            Vector3 c(Noise(seed) * side, Noise(seed) * kHeight, Noise(seed) * side);
            spheres.push_back({c, kMinRadius + Noise(seed) * (kMaxRadius - kMinRadius)});
        }
        moved.assign(spheres.size(), 0);
    }

    // Moves about one sphere in ten; `moved` names them.
    void Step() {
        movedList.clear();
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            moved[i] = Noise(seed) * kMoveOneIn < 1.0f ? 1 : 0;
            if (!moved[i]) continue;
            Vector3& c = spheres[i].centre;
            c.x = std::clamp(c.x + (Noise(seed) * 2.0f - 1.0f) * kMaxMove, 0.0f, side);
            c.y = std::clamp(c.y + (Noise(seed) * 2.0f - 1.0f) * kMaxMove, 0.0f, kHeight);
            c.z = std::clamp(c.z + (Noise(seed) * 2.0f - 1.0f) * kMaxMove, 0.0f, side);
            movedList.push_back(static_cast<std::uint32_t>(i));
        }
    }

    float side;
    std::uint32_t seed = 2024u;
    std::vector<Sphere> spheres;
    std::vector<char> moved;
    std::vector<std::uint32_t> movedList;
};

class EngineSide {
public:
    explicit EngineSide(const Scene& scene) {
        for (std::size_t i = 0; i < scene.spheres.size(); ++i) Fit(scene, i);
        broad_.FindPairs(overlaps_);
    }

    std::size_t Step(const Scene& scene) {
        for (std::uint32_t i : scene.movedList) Fit(scene, i);
        broad_.FindPairs(candidates_);
        for (const BroadPhase::IndexPair& p : overlaps_) {
            if (!scene.moved[p.first] && !scene.moved[p.second]) candidates_.push_back(p);
        }
        overlaps_.swap(candidates_);
        std::size_t count = 0;
        for (const auto& [i, j] : overlaps_) count += SpheresOverlap(scene.spheres[i], scene.spheres[j]) ? 1 : 0;
        return count;
    }

private:
    void Fit(const Scene& scene, std::size_t i) {
        const Sphere& s = scene.spheres[i];
        const Vector3 r(s.radius, s.radius, s.radius);
        broad_.Set(static_cast<std::uint32_t>(i), s.centre - r, s.centre + r, {});
    }

    BroadPhase broad_;
    std::vector<BroadPhase::IndexPair> candidates_;
    std::vector<BroadPhase::IndexPair> overlaps_;  // box overlaps of the last step
};

class BulletSide {
public:
    explicit BulletSide(const Scene& scene) : dispatcher_(&config_) {
        proxies_.reserve(scene.spheres.size());
        for (std::size_t i = 0; i < scene.spheres.size(); ++i) {
            btVector3 lo, hi;
            Bounds(scene.spheres[i], lo, hi);
            proxies_.push_back(broad_.createProxy(lo, hi, SPHERE_SHAPE_PROXYTYPE, reinterpret_cast<void*>(i), 1, -1,
                                                  &dispatcher_));
        }
        broad_.calculateOverlappingPairs(&dispatcher_);
    }
    ~BulletSide() {
        // Pairs first: destroying a proxy scans every pair left.
        btOverlappingPairCache* cache = broad_.getOverlappingPairCache();
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        while (pairs.size() > 0) {
            const btBroadphasePair& last = pairs[pairs.size() - 1];
            cache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, &dispatcher_);
        }
        for (btBroadphaseProxy* p : proxies_) broad_.destroyProxy(p, &dispatcher_);
    }

    std::size_t Step(const Scene& scene) {
        for (std::uint32_t i : scene.movedList) {
            btVector3 lo, hi;
            Bounds(scene.spheres[i], lo, hi);
            broad_.setAabb(proxies_[i], lo, hi, &dispatcher_);
        }
        broad_.calculateOverlappingPairs(&dispatcher_);
        const btBroadphasePairArray& pairs = broad_.getOverlappingPairCache()->getOverlappingPairArray();
        std::size_t count = 0;
        for (int k = 0; k < pairs.size(); ++k) {
            const auto a = reinterpret_cast<std::size_t>(pairs[k].m_pProxy0->m_clientObject);
            const auto b = reinterpret_cast<std::size_t>(pairs[k].m_pProxy1->m_clientObject);
            count += SpheresOverlap(scene.spheres[a], scene.spheres[b]) ? 1 : 0;
        }
        return count;
    }

private:
    static void Bounds(const Sphere& s, btVector3& lo, btVector3& hi) {
        lo = btVector3(s.centre.x - s.radius, s.centre.y - s.radius, s.centre.z - s.radius);
        hi = btVector3(s.centre.x + s.radius, s.centre.y + s.radius, s.centre.z + s.radius);
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broad_;
    std::vector<btBroadphaseProxy*> proxies_;
};

// One step of each side per iteration, timed apart; the reported time is the sum.
void Compare(benchmark::State& state, Scene& scene) {
    using Clock = std::chrono::steady_clock;
    const auto count = static_cast<double>(scene.spheres.size());
    EngineSide engineSide(scene);
    BulletSide bulletSide(scene);
    for (int i = 0; i < 10; ++i) {  // settle both pair sets
        scene.Step();
        engineSide.Step(scene);
        bulletSide.Step(scene);
    }
    double engineSeconds = 0.0;
    double bulletSeconds = 0.0;
    std::size_t overlaps = 0;
    for (auto _ : state) {
        scene.Step();
        const auto t0 = Clock::now();
        const std::size_t e = engineSide.Step(scene);
        const auto t1 = Clock::now();
        const std::size_t b = bulletSide.Step(scene);
        const auto t2 = Clock::now();
        const double es = std::chrono::duration<double>(t1 - t0).count();
        const double bs = std::chrono::duration<double>(t2 - t1).count();
        engineSeconds += es;
        bulletSeconds += bs;
        state.SetIterationTime(es + bs);
        if (e != b) {
            state.SkipWithError(("overlap counts differ: engine " + std::to_string(e) + ", bullet " +
                                 std::to_string(b)).c_str());
            break;
        }
        overlaps = e;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / steps * 1e6;
    state.counters["bullet_us"] = bulletSeconds / steps * 1e6;
    state.counters["ratio"] = bulletSeconds > 0.0 ? engineSeconds / bulletSeconds : 0.0;
    state.counters["overlaps"] = static_cast<double>(overlaps);
    state.counters["engine_ns_per_collider"] = engineSeconds / steps / count * 1e9;
}

void BM_ContactsEngineVsBullet(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Compare(state, scene);
}

// The same at the density the fixed scene has at 10,000: the ground grows with the count.
void BM_ContactsEngineVsBulletConstantDensity(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count, kSide * std::sqrt(static_cast<float>(count) / 10000.0f));
    Compare(state, scene);
}

}  // namespace

BENCHMARK(BM_ContactsEngineVsBullet)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactsEngineVsBulletConstantDensity)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
