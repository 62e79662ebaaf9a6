// Headless simulation speed of the shipped stage scenes: frames of 1/60 s
// with the autopilot playing, nothing drawn (as `ringaway --headless`), and
// the heap allocations per frame (operator new is counted in this program).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <new>
#include <string>

#include "Scripts/Stage.h"
#include "app/Autopilot.h"
#include "app/GameRunner.h"
#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

// Out of line, so that the compiler does not pair a new it inlined with a delete it inlined.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int ROUND_FRAMES = 180 * 60;

// A headless game at the start of the round of build index `scene`.
struct Game {
    explicit Game(int scene) {
        Debug::SetSink([](LogType, std::string_view) {});
        data = std::filesystem::temp_directory_path() / ("ringaway-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        DataPath::Set(data);
        PlayerPrefs::Reload();
        Random::InitState(1);
        engine = std::make_unique<Engine>();
        ringaway_app::GameRunner::UseHeadlessScreen(*engine, 450, 800);
        std::string error;
        if (!runner.Start(error)) throw std::runtime_error(error);
        // Boot for the services, then straight to the stage.
        Tick(2);
        SceneManager::LoadScene(scene);
        Tick(1);
        while (Object::FindObjectOfType<Stage>() == nullptr || !Object::FindObjectOfType<Stage>()->IsStarted()) Tick(1);
    }
    ~Game() {
        engine.reset();
        DataPath::Reset();
        std::filesystem::remove_all(data);
    }
    // The round never ends within a benchmark run, so this ticks exactly `frames`.
    void Tick(int frames) { runner.PlayHeadless(*engine, autopilot, std::numeric_limits<int>::max(), FRAME, frames); }

    std::filesystem::path data;
    std::unique_ptr<Engine> engine;
    ringaway_app::GameRunner runner;
    ringaway_app::Autopilot autopilot;
};

// The measured frames, in a function of their own so that a profiler can count them alone
// (tools/frame_shares.sh).
[[gnu::noinline]] void PlayMeasuredFrames(Game& game, int frames) { game.Tick(frames); }

// Frames per second of simulation during a round; a fresh round every 170 s.
void BM_StageFrames(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    auto game = std::make_unique<Game>(scene);
    int played = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        if (played >= 170 * 60) {
            state.PauseTiming();
            game.reset();
            game = std::make_unique<Game>(scene);
            played = 0;
            state.ResumeTiming();
        }
        const std::size_t before = g_allocations.load(std::memory_order_relaxed);
        PlayMeasuredFrames(*game, 60);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        played += 60;
    }
    state.SetItemsProcessed(state.iterations() * 60);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * 60),
                                                         benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * 60);
    state.counters["round_s"] = benchmark::Counter(static_cast<double>(state.iterations() * 60) / ROUND_FRAMES,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StageFrames)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// The same frames in a fixed number (170 s of play from the start: one whole measured round), for
// profiles that compare instruction counts: `--benchmark_filter=BM_StageProfile`.
BENCHMARK(BM_StageFrames)->Name("BM_StageProfile")->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(170);

}  // namespace
