// The kit's utilities: texture resizing by thread count, number and
// date-time parsing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Nimbrel/Util/DateTimePattern.h"
#include "Nimbrel/Util/Extensions/CollectionExtensions.h"
#include "Nimbrel/Util/TextureScaleUtil.h"
#include "Nimbrel/Util/TimeUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using namespace Velmora::Util;

namespace {

// Times texture scaling, number-list parsing, and date-time parsing and formatting, with reusable
// inputs prepared outside the timed part. The two scaling benchmarks touch static state: Quiet
// installs a log sink that drops every message, and the processor count is set from the argument,
// then set to 0 at the end so that later benchmarks don't inherit it.
void Quiet() {
    Debug::SetSink([](LogType, std::string_view) {});
}

// A 512 x 512 picture scaled to 1024 x 1024; the argument is the thread count.
void BM_ChangeScaleBilinear(benchmark::State& state) {
    Quiet();
    TextureScaleUtil::SetProcessorCount(static_cast<int>(state.range(0)));
    // The fixed seed gives every thread count the same pixels, so the times can be compared.
    Random::InitState(1);
    std::vector<Color32> pixels(512 * 512);
    for (Color32& c : pixels) c = Color32(Random::Range(0, 256), Random::Range(0, 256), Random::Range(0, 256), 255);
    Texture2D texture(512, 512);
    for (auto _ : state) {
        state.PauseTiming();
        // ChangeScale works on the texture in place, so the 512 x 512 source is restored off the
        // clock; otherwise the second pass would start from the first one's result.
        texture.Reinitialize(512, 512);
        texture.SetPixels32(pixels);
        state.ResumeTiming();
        TextureScaleUtil::ChangeScale(&texture, 1024, 1024, true);
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
    TextureScaleUtil::SetProcessorCount(0);
}
// Wall time, because the calling thread's CPU time would leave out work done on other threads.
BENCHMARK(BM_ChangeScaleBilinear)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangeScalePoint(benchmark::State& state) {
    Quiet();
    TextureScaleUtil::SetProcessorCount(static_cast<int>(state.range(0)));
    Texture2D texture(512, 512);
    for (auto _ : state) {
        state.PauseTiming();
        texture.Reinitialize(512, 512);
        state.ResumeTiming();
        TextureScaleUtil::ChangeScale(&texture, 1024, 1024, false);
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
    TextureScaleUtil::SetProcessorCount(0);
}
BENCHMARK(BM_ChangeScalePoint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// A list of 1000 numbers, as a settings text would hold them.
void BM_ToDoubleList(benchmark::State& state) {
    std::string text;
    // Every seventh number gets an exponent: i = 0 gives "-300.000000e-2," and i = 1 gives
    // "-298.750000,".
    for (int i = 0; i < 1000; ++i) text += std::to_string(i * 1.25 - 300.0) + (i % 7 == 0 ? "e-2," : ",");
    for (auto _ : state) benchmark::DoNotOptimize(CollectionExtensions::ToDoubleList(text, ','));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ToDoubleList);

void BM_ToIntList(benchmark::State& state) {
    std::string text;
    // Values run from -1000000 at i = 0 to 6911081 at i = 999, so both signs occur and all fit an
    // int.
    for (int i = 0; i < 1000; ++i) text += std::to_string(i * 7919 - 1000000) + ",";
    for (auto _ : state) benchmark::DoNotOptimize(CollectionExtensions::ToIntList(text, ','));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ToIntList);

void BM_ParseDateTime(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TimeUtil::ParseDateTime("2024/01/05/10/30"));
}
BENCHMARK(BM_ParseDateTime);

void BM_FormatDateTime(benchmark::State& state) {
    const DateTime t = TimeUtil::ParseDateTime("2024/01/05/10/30");
    // Kept outside the loop so that passes can reuse its buffer.
    std::string out;
    for (auto _ : state) {
        DateTimePattern::TryFormat(t, "yyyy/MM/dd HH:mm:ss", DateTimeFormatInfo::EnUS(), out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDateTime);

}  // namespace
