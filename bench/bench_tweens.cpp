// Per-frame cost of the kit's tween runner: 10,000 live position tweens
// advanced once per frame, with the heap allocations of a frame counted.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "Nimbrel/Util/Animation/TweenUtil.h"
#include "Nimbrel/Util/UpdateService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// ---- counting allocator: every global new of this program ----

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void* CountedAlloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using Velmora::Util::TweenUtil;
using Velmora::Util::UpdateService;

namespace {

constexpr std::int64_t kFrameNs = 16'666'667;

// `count` objects, each with a live position tween that outlasts the benchmark and
// moves its object every frame.
void StartTweens(int count, bool loop) {
    for (int i = 0; i < count; ++i) {
        engine::Transform* t = engine::GameObject::Create("Mover")->transform();
        const engine::Vector3 start(static_cast<float>(i), 0.0f, 0.0f);
        const engine::Vector3 end(static_cast<float>(i), 10.0f, 5.0f);
        if (loop) {
            TweenUtil::LoopPosition(t, start, end, true, 3.0);
        } else {
            TweenUtil::TweenPosition(t, start, end, false, 1e4);
        }
    }
}

void Report(benchmark::State& state, int count, std::uint64_t allocations) {
    state.counters["tweens"] = count;
    // Seconds per tween per frame (printed with its prefix: "45ns").
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The update service's pass alone: the clock moves a frame, every tween steps once.
void BM_TweenPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool loop = state.range(1) != 0;
    engine::Engine engine;
    StartTweens(count, loop);
    engine.Tick(1.0 / 60.0);  // the service's Start
    UpdateService* service = UpdateService::Instance();
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        engine.clock().timeNs += kFrameNs;
        service->Update();
    }
    Report(state, count, g_allocations.load() - before);
}
BENCHMARK(BM_TweenPass)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"tweens", "loop"})
    ->Unit(benchmark::kMicrosecond);

// A whole engine frame with the tweens (and their 10,000 objects) in it; with
// tweens 0 the same objects stand still (the engine's own share of the frame).
void BM_TweenFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool tweens = state.range(1) != 0;
    engine::Engine engine;
    if (tweens) {
        StartTweens(count, false);
    } else {
        for (int i = 0; i < count; ++i) engine::GameObject::Create("Mover");
    }
    engine.Tick(1.0 / 60.0);
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    Report(state, count, g_allocations.load() - before);
}
BENCHMARK(BM_TweenFrame)
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->ArgNames({"objects", "tweens"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
