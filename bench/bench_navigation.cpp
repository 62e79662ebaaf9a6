// Navigation: building the mesh of a 100 x 100 town with 30 houses, path and
// sampling queries on it, and a frame of a crowd that re-targets every frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/engine/navigation/NavTown.h"

using namespace engine;

namespace {

// Times building a navigation mesh for a generated town, then path queries, position sampling and
// crowd frames on it. Each benchmark first silences the log, creates an Engine and lays out the
// town; the query and crowd ones also build the mesh before the clock starts, since they work on
// it. StreetPoints gives those three the same fixed points on every run.
constexpr int kRows = 5;
constexpr int kColumns = 6;

// Street crossings between the houses of the town, with a small fixed jitter.
std::vector<Vector3> StreetPoints() {
    std::vector<Vector3> points;
    std::uint32_t seed = 12345;
    // Unsigned wraparound is well defined here. The top 24 bits fit a float exactly and, divided
    // by 2^24 and less 0.5, give a jitter in [-0.5, 0.5).
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
    };
    // Both bounds are inclusive, so 5 rows and 6 columns give 6 x 7 = 42 points, from -49 to 49 on
    // each axis before the jitter.
    for (int r = 0; r <= kRows; ++r) {
        for (int c = 0; c <= kColumns; ++c) {
            const float x = -49.0f + 98.0f * static_cast<float>(c) / kColumns;
            const float z = -49.0f + 98.0f * static_cast<float>(r) / kRows;
            points.push_back({x + next(), 0.0f, z + next()});
        }
    }
    return points;
}

// Puts the earlier sink back on scope exit. Each benchmark declares it before the Engine, so it is
// destroyed after it and messages from engine shutdown are dropped too.
class QuietLog {
public:
    QuietLog() { previous_ = Debug::SetSink([](LogType, std::string_view) {}); }
    ~QuietLog() { Debug::SetSink(previous_); }

private:
    Debug::Sink previous_;
};

void BM_BuildTownNavMesh(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    navtown::MakeTown(kRows, kColumns);
    for (auto _ : state) {
        if (!NavMesh::Build()) state.SkipWithError("build failed");
    }
    state.counters["polygons"] = NavMesh::polygonCount();
    state.counters["houses"] = kRows * kColumns;
}
BENCHMARK(BM_BuildTownNavMesh)->Unit(benchmark::kMillisecond);

void BM_CalculatePath(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    navtown::MakeTown(kRows, kColumns);
    NavMesh::Build();
    const std::vector<Vector3> points = StreetPoints();
    NavMeshPath path;
    std::size_t i = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        const Vector3& from = points[i % points.size()];
        // With 42 points, i = 0 goes from point 0 to 11 and i = 1 from 1 to 18. The two indices
        // never coincide, as 6i + 11 is never a multiple of 42.
        const Vector3& to = points[(i * 7 + 11) % points.size()];
        ++i;
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        corners += path.corners().size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CalculatePath)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    const std::vector<navtown::House> houses = navtown::MakeTown(kRows, kColumns);
    NavMesh::Build();
    // Benchmark arguments are integers, so the distance comes in tenths: 1 means 0.1 and 500 means
    // 50.
    const float maxDistance = static_cast<float>(state.range(0)) / 10.0f;
    const int mask = state.range(1) != 0 ? 1 << NavMesh::GetAreaFromName("building") : NavMesh::AllAreas;
    const std::vector<Vector3> points = StreetPoints();
    NavMeshHit hit;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NavMesh::SamplePosition(points[i++ % points.size()], hit, maxDistance, mask));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
// (max distance x 10, building only): the residents' 0.1 test and the helper's 50.
BENCHMARK(BM_SamplePosition)->Args({1, 1})->Args({500, 0})->Unit(benchmark::kMicrosecond);

// One frame of the engine with agents that get a new destination every frame.
void BM_CrowdFrame(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    navtown::MakeTown(kRows, kColumns);
    NavMesh::Build();
    const std::vector<Vector3> points = StreetPoints();
    std::vector<NavMeshAgent*> agents;
    const int count = static_cast<int>(state.range(0));
    for (int a = 0; a < count; ++a) {
        GameObject* go = GameObject::Create("Agent");
        // Agents past the 42nd share starting points: 0, 42 and 84 begin at the same one.
        go->transform()->SetPosition(points[static_cast<std::size_t>(a) % points.size()]);
        agents.push_back(go->AddComponent<NavMeshAgent>());
        agents.back()->SetAvoidancePriority(a);
    }
    int frame = 0;
    for (auto _ : state) {
        for (int a = 0; a < count; ++a) {
            // The base point changes every 200 frames and the x offset grows by 0.001 a frame up
            // to 0.199, so successive frames never ask for the same destination. Agent 0 aims near
            // point 0 on frame 199 and at point 1 on frame 200.
            const Vector3& target = points[static_cast<std::size_t>(a * 5 + frame / 200) % points.size()];
            agents[static_cast<std::size_t>(a)]->SetDestination(target + Vector3(0.001f * (frame % 200), 0.0f, 0.0f));
        }
        engine.Tick(1.0 / 60.0);
        ++frame;
    }
    state.counters["agents"] = count;
}
BENCHMARK(BM_CrowdFrame)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
