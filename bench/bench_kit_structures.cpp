// The kit's point quadtree and object pools.
//
// The quadtree answers the nearest item within the query point's own leaf;
// the linear scan answers the nearest of all points, a different (global)
// question, and is here as the cost the tree's local answer saves.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Nimbrel/Util/Quadtree/PointTree.h"
#include "Nimbrel/Util/Repository/ObjectPool.h"
#include "Nimbrel/Util/Repository/PoolBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace bench_kit {
class Pooled : public engine::Behaviour {
    ENGINE_CLASS(Pooled, engine::Behaviour)
};
}  // namespace bench_kit
ENGINE_COMPONENT(bench_kit::Pooled)

namespace {

using engine::Vector2;
using Velmora::Util::ObjectPool;
using Velmora::Util::PoolBase;
using Velmora::Util::Quadtree::PointTree;

std::vector<Vector2> RandomPoints(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-500.0f, 500.0f);
    std::vector<Vector2> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points.emplace_back(d(rng), d(rng));
    return points;
}

// Args: points, depth limit.
void BM_PointTreeNearbyInLeaf(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    PointTree<int> tree({0, 0}, {1000, 1000}, static_cast<int>(state.range(1)));
    const auto points = RandomPoints(count, 1);
    for (int i = 0; i < count; ++i) tree.Add(i, points[std::size_t(i)]);
    const auto queries = RandomPoints(4096, 2);
    std::size_t q = 0;
    for (auto _ : state) {
        int found = -1;
        benchmark::DoNotOptimize(tree.TryGetNearby(queries[q++ & 4095], found));
        benchmark::DoNotOptimize(found);
    }
    state.counters["points per leaf"] =
        double(count) / double(PointTree<int>::CellCount(int(state.range(1))) - PointTree<int>::CellCount(int(state.range(1)) - 1));
}
BENCHMARK(BM_PointTreeNearbyInLeaf)->Args({10000, 5})->Args({100000, 5})->Args({100000, 6});

// The nearest of all points (global): what a caller without the tree would pay.
void BM_LinearScanNearestOfAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto points = RandomPoints(count, 1);
    const auto queries = RandomPoints(4096, 2);
    std::size_t q = 0;
    for (auto _ : state) {
        const Vector2 p = queries[q++ & 4095];
        int best = -1;
        float bestDistance = 0;
        for (int i = 0; i < count; ++i) {
            const float d = (points[std::size_t(i)] - p).sqrMagnitude();
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_LinearScanNearestOfAll)->Arg(10000)->Arg(100000);

struct Plain {
    int value = 0;
};

// One Get and one Return of a plain object, with `range(0)` objects out.
void BM_PoolGetReturnPlain(benchmark::State& state) {
    const int out = static_cast<int>(state.range(0));
    PoolBase<Plain> pool(
        std::make_shared<Plain>(), [](const std::shared_ptr<Plain>&) { return std::make_shared<Plain>(); },
        [](const std::shared_ptr<Plain>&) {}, out + 1);
    for (int i = 0; i < out; ++i) pool.Get(false);
    for (auto _ : state) {
        auto item = pool.Get(false);
        pool.Return(item);
    }
}
BENCHMARK(BM_PoolGetReturnPlain)->Arg(0)->Arg(1000);

// One Get and one Return of a scene component copy (deactivated on return, activated by the caller).
void BM_ObjectPoolGetReturn(benchmark::State& state) {
    const int out = static_cast<int>(state.range(0));
    engine::Engine engine;
    auto* origin = engine::GameObject::Create("Glyph")->AddComponent<bench_kit::Pooled>();
    auto* parent = engine::GameObject::Create("Pool")->transform();
    ObjectPool<bench_kit::Pooled> pool(origin, parent, out + 1);
    for (int i = 0; i < out; ++i) pool.Get(false);
    for (auto _ : state) {
        auto item = pool.Get(false);
        item->gameObject()->SetActive(true);
        pool.Return(item);
    }
}
BENCHMARK(BM_ObjectPoolGetReturn)->Arg(0)->Arg(1000);

}  // namespace
