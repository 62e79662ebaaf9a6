// Trigger contacts for many moving spheres at a constant density: the area
// grows with the count, so each collider has about as many neighbours at
// 1,000 as at 10,000. Reports the time per fixed step and per collider.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kDensity = 0.5f;       // spheres per square unit of ground
constexpr float kRadius = 0.5f;
constexpr float kStepLength = 0.05f;   // distance moved per fixed step
constexpr int kTriggerEvery = 5;       // one sphere in five is a trigger

// Counts what it hears, like a game component would.
class Listener : public Behaviour {
public:
    int inside = 0;
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerExit(Collider&) override { --inside; }
};

struct Walker {
    Transform* transform;
    Vector3 position;
    Vector3 heading;
};

// Deterministic noise in [0, 1).
float Noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

void BM_TriggerContactsMovingSpheres(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float side = std::sqrt(static_cast<float>(count) / kDensity);
    Debug::SetSink([](LogType, std::string_view) {});
    Physics::ResetSettings();
    {
        Engine engine;
        std::uint32_t seed = 12345u;
        std::vector<Walker> walkers;
        walkers.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Sphere");
            Vector3 p(Noise(seed) * side, 0.0f, Noise(seed) * side);
            float angle = Noise(seed) * 6.2831853f;
            go->transform()->SetPosition(p);
            auto* c = go->AddComponent<SphereCollider>();
            c->SetRadius(kRadius);
            c->SetIsTrigger(i % kTriggerEvery == 0);
            go->AddComponent<Listener>();
            walkers.push_back({go->transform(), p, Vector3(std::cos(angle), 0.0f, std::sin(angle)) * kStepLength});
        }
        PhysicsSystem& physics = engine.GetSystem<PhysicsSystem>();
        auto move = [&] {
            for (Walker& w : walkers) {
                w.position += w.heading;
                // Bounce off the edges of the area.
                if (w.position.x < 0.0f || w.position.x > side) w.heading.x = -w.heading.x;
                if (w.position.z < 0.0f || w.position.z > side) w.heading.z = -w.heading.z;
                w.transform->SetPosition(w.position);
            }
        };
        for (int i = 0; i < 20; ++i) {  // settle the pair set
            move();
            physics.OnFixedStep();
        }
        for (auto _ : state) {
            move();
            physics.OnFixedStep();
        }
        state.counters["contacts"] = static_cast<double>(physics.contactCount());
        state.counters["per_collider"] = benchmark::Counter(static_cast<double>(count),
                                                            benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    }
    Debug::SetSink(nullptr);
}

}  // namespace

BENCHMARK(BM_TriggerContactsMovingSpheres)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

namespace {

// The broadphase alone on the same kind of scene: every box moves a little each
// step; one in five is a trigger, the others solid.
void BM_BroadPhaseMovingBoxes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float side = std::sqrt(static_cast<float>(count) / kDensity);
    std::uint32_t seed = 777u;
    std::vector<Vector3> centres;
    std::vector<Vector3> headings;
    std::vector<BroadPhase::Filter> filters;
    const Vector3 r(kRadius, kRadius, kRadius);
    BroadPhase broad;
    for (int i = 0; i < count; ++i) {
        centres.emplace_back(Noise(seed) * side, 0.0f, Noise(seed) * side);
        float angle = Noise(seed) * 6.2831853f;
        headings.emplace_back(std::cos(angle) * kStepLength, 0.0f, std::sin(angle) * kStepLength);
        BroadPhase::Filter f;
        f.solid = i % kTriggerEvery != 0;
        filters.push_back(f);
    }
    std::vector<BroadPhase::IndexPair> pairs;
    for (auto _ : state) {
        for (std::size_t i = 0; i < centres.size(); ++i) {
            if (centres[i].x < 0.0f || centres[i].x > side) headings[i].x = -headings[i].x;
            if (centres[i].z < 0.0f || centres[i].z > side) headings[i].z = -headings[i].z;
            centres[i] += headings[i];
            broad.Set(static_cast<std::uint32_t>(i), centres[i] - r, centres[i] + r, filters[i]);
        }
        broad.FindPairs(pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["per_box"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_BroadPhaseMovingBoxes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
