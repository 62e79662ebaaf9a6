// ringaway_soak: plays N headless rounds in one process, as
// `ringaway --headless --rounds N` does, and prints the resident set size and
// the heap in use after the warm-up round and after the last one. Memory that
// grows from round to round shows up as the difference of the two lines.
//
//   ringaway_soak [--rounds N] [--seed S] [--warmup W] [--every K]

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/Autopilot.h"
#include "app/GameRunner.h"
#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"

using namespace engine;

namespace {

struct Memory {
    long rssKb = 0;
    long trimmedRssKb = 0;  // after malloc gave its free pages back
    long heapKb = 0;        // bytes handed out by malloc and not yet freed
};

long RssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// The plain RSS moves by a few hundred KB with what malloc happens to keep
// cached; the trimmed one and the heap in use show what the program holds.
Memory Measure() {
    Memory m;
    m.rssKb = RssKb();
    malloc_trim(0);
    m.trimmedRssKb = RssKb();
    const struct mallinfo2 info = mallinfo2();
    m.heapKb = static_cast<long>((info.uordblks + info.hblkhd) / 1024);
    return m;
}

bool ParsePositive(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

void Report(const char* what, int round, const Memory& m) {
    std::printf("%s round %d: RSS %ld KB (%ld KB trimmed), heap in use %ld KB\n", what, round, m.rssKb, m.trimmedRssKb,
                m.heapKb);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 300;
    int seed = 1;
    int warmup = 20;
    int every = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        int* target = a == "--rounds" ? &rounds : a == "--seed" ? &seed : a == "--warmup" ? &warmup
                                                  : a == "--every" ? &every : nullptr;
        if (target == nullptr || i + 1 >= argc || !ParsePositive(argv[i + 1], *target)) {
            std::fprintf(stderr, "usage: ringaway_soak [--rounds N] [--seed S] [--warmup W] [--every K]\n");
            return 2;
        }
        ++i;
    }

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ringaway-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    DataPath::Set(data);
    PlayerPrefs::Reload();
    Debug::SetSink([](LogType type, std::string_view message) {
        if (type == LogType::Log) return;
        std::fprintf(stderr, "[%s] %.*s\n", Debug::TypeName(type), static_cast<int>(message.size()), message.data());
    });
    Random::InitState(seed);
    Application::SetIsBatchMode(true);

    int exitCode = 0;
    {
        Engine engine;
        ringaway_app::GameRunner::UseHeadlessScreen(engine, 450, 800);
        ringaway_app::GameRunner runner;
        std::string error;
        if (!runner.Start(error)) {
            std::fprintf(stderr, "ringaway_soak: %s\n", error.c_str());
            return 1;
        }
        std::printf("ringaway_soak: seed %d, %d rounds\n", seed, rounds);
        ringaway_app::Autopilot autopilot;
        constexpr double kFrame = 1.0 / 60.0;
        // A loop takes about four minutes of game time; a stuck run stops anyway.
        const int maxFramesPerLoop = static_cast<int>(600.0 / kFrame);
        // Memory is read each time the loop is back at the boot scene.
        Memory atWarmup;
        for (int loop = 1; loop <= rounds; ++loop) {
            runner.PlayHeadless(engine, autopilot, loop, kFrame, maxFramesPerLoop);
            if (runner.loopsFinished() < loop) break;
            if (loop == warmup) {
                atWarmup = Measure();
                Report("after", loop, atWarmup);
            } else if (every > 0 && loop % every == 0 && loop != rounds) {
                Report("after", loop, Measure());
            }
        }
        if (runner.loopsFinished() < rounds) {
            std::fprintf(stderr, "ringaway_soak: stopped after %d of %d rounds\n", runner.loopsFinished(), rounds);
            exitCode = 1;
        }
        const Memory atEnd = Measure();
        Report("after", runner.loopsFinished(), atEnd);
        if (warmup < rounds && atWarmup.rssKb > 0) {
            auto percent = [](long from, long to) { return 100.0 * static_cast<double>(to - from) / static_cast<double>(from); };
            std::printf("growth from round %d to %d: RSS %+ld KB (%+.2f %%), trimmed RSS %+ld KB (%+.2f %%), heap %+ld KB\n",
                        warmup, runner.loopsFinished(), atEnd.rssKb - atWarmup.rssKb, percent(atWarmup.rssKb, atEnd.rssKb),
                        atEnd.trimmedRssKb - atWarmup.trimmedRssKb,
                        percent(atWarmup.trimmedRssKb, atEnd.trimmedRssKb), atEnd.heapKb - atWarmup.heapKb);
        }
    }
    DataPath::Reset();
    std::filesystem::remove_all(data);
    return exitCode;
}
