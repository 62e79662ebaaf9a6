// ringaway: the game, in a window (SDL2 + OpenGL) or headless with a fixed
// frame time and the autopilot finger.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/Autopilot.h"
#include "app/EventLog.h"
#include "app/GameRunner.h"
#include "app/KeyDrag.h"
#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/fx/AudioSystem.h"
#include "engine/platform/SdlAudioOutput.h"
#include "engine/platform/Window.h"
#include "engine/render/Analytics.h"
#include "engine/render/Application.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlBackend.h"

using namespace engine;

namespace {

struct Options {
    bool headless = false;
    int seed = 1;
    std::optional<int> frames;        // --frames
    std::optional<double> seconds;    // --seconds
    std::optional<double> frameTime;  // --dt / --fps
    std::string screenshot;
    int width = 450;
    int height = 800;
    bool stats = false;
    bool autopilot = false;
    bool verbose = false;
    bool dataDir = false;
    std::optional<int> rounds;  // --rounds
    std::string events;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: ringaway [--headless] [--rounds K] [--seed N] [--events FILE.jsonl] [--autopilot] [--verbose]\n"
                 "                [--frames N] [--dt SECONDS] [--seconds N] [--fps N] [--size WxH]\n"
                 "                [--screenshot FILE.png] [--data-dir DIR] [--assets DIR] [--stats]\n");
}

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseDouble(const char* text, double& out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v == v)) return false;
    out = v;
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ringaway: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        auto bad = [&](const char* what, const char* v) {
            std::fprintf(stderr, "ringaway: bad value '%s' for %s\n", v, what);
            return false;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            if (!ParseInt(v, o.seed)) return bad("--seed", v);
        } else if (a == "--frames") {
            const char* v = value("--frames");
            int n = 0;
            if (!v) return false;
            if (!ParseInt(v, n) || n < 0) return bad("--frames", v);
            o.frames = n;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            double s = 0;
            if (!v) return false;
            if (!ParseDouble(v, s) || s < 0) return bad("--seconds", v);
            o.seconds = s;
        } else if (a == "--dt") {
            const char* v = value("--dt");
            double s = 0;
            if (!v) return false;
            if (!ParseDouble(v, s) || s <= 0 || s > 1) return bad("--dt", v);
            o.frameTime = s;
        } else if (a == "--fps") {
            const char* v = value("--fps");
            double fps = 0;
            if (!v) return false;
            if (!ParseDouble(v, fps) || fps <= 0) return bad("--fps", v);
            o.frameTime = 1.0 / fps;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return false;
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
                return bad("--size", v);
            }
            o.width = w;
            o.height = h;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            DataPath::Set(v);
            o.dataDir = true;
        } else if (a == "--assets") {
            const char* v = value("--assets");
            if (!v) return false;
            Resources::SetRoot(v);
        } else if (a == "--rounds") {
            const char* v = value("--rounds");
            int n = 0;
            if (!v) return false;
            if (!ParseInt(v, n) || n < 1) return bad("--rounds", v);
            o.rounds = n;
        } else if (a == "--events") {
            const char* v = value("--events");
            if (!v) return false;
            o.events = v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "ringaway: unknown option '%s'\n", argv[i]);
            return false;
        }
    }
    return true;
}

// A folder of this run's own in the temporary directory, removed on every way out.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Make() {
        path_ = std::filesystem::temp_directory_path() / ("ringaway-run-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
        return path_;
    }

private:
    std::filesystem::path path_;
};

int FrameLimit(const Options& o, double frameTime) {
    if (o.frames) return *o.frames;
    if (o.seconds) return static_cast<int>(*o.seconds / frameTime + 0.5);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    bool headless = options.headless;
    if (!Window::HasDisplay()) {
        if (!options.screenshot.empty()) {
            // Draw into an offscreen surface: no display needed.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        } else if (!headless) {
            std::printf("no display: running headless\n");
            headless = true;
        }
    }
    // A headless run starts from no stored progress (in a folder of its own,
    // removed afterwards) unless --data-dir names one: same seed, same run.
    ScratchFolder scratch;
    if (headless && !options.dataDir) DataPath::Set(scratch.Make());
    PlayerPrefs::Reload();

    // The game's own log goes to stderr, so the standings are all stdout holds;
    // information lines only with --verbose.
    Debug::SetSink([verbose = options.verbose](LogType type, std::string_view message) {
        if (type == LogType::Log && !verbose) return;
        std::fprintf(stderr, "[%s] %.*s\n", Debug::TypeName(type), static_cast<int>(message.size()), message.data());
    });

    Random::InitState(options.seed);
    Application::SetIsBatchMode(headless);
    Engine engine;

    std::unique_ptr<Window> window;
    if (!headless || !options.screenshot.empty()) {
        Window::Options wo;
        wo.width = options.width;
        wo.height = options.height;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        wo.hidden = headless || (driver != nullptr && std::string_view(driver) == "offscreen");
        wo.vsync = !headless && !options.frameTime;
        std::string error;
        window = Window::Open(wo, error);
        if (!window) {
            std::fprintf(stderr, "ringaway: %s\n", error.c_str());
            if (!options.screenshot.empty()) return 1;
            std::printf("no window: running headless\n");
            headless = true;
        }
    }
    if (window) {
        engine.GetSystem<RenderSystem>().SetBackend(&window->backend());
        if (!headless) {
            std::string audioError;
            if (auto audio = SdlAudioOutput::Open(audioError)) {
                engine.GetSystem<AudioSystem>().SetOutput(audio);
            } else {
                Debug::LogWarning("ringaway: " + audioError + "; playing without sound");
            }
        }
    } else {
        ringaway_app::GameRunner::UseHeadlessScreen(engine, options.width, options.height);
    }

    ringaway_app::EventLog events;
    if (!options.events.empty()) {
        std::string error;
        if (!events.Open(options.events, error)) {
            std::fprintf(stderr, "ringaway: %s\n", error.c_str());
            return 1;
        }
    }

    ringaway_app::GameRunner runner;
    {
        std::string error;
        if (!runner.Start(error)) {
            std::fprintf(stderr, "ringaway: %s\n", error.c_str());
            return 1;
        }
    }
    runner.onRoundEnd = [](const ringaway_app::GameRunner::Round& round) {
        std::printf("%s\n", ringaway_app::GameRunner::Describe(round).c_str());
        std::fflush(stdout);
    };

    const double frameTime = options.frameTime.value_or(1.0 / 60.0);
    const bool autopilotOn = headless || options.autopilot;
    int frames = FrameLimit(options, frameTime);
    int rounds = options.rounds.value_or(0);
    if (headless && frames < 0 && rounds == 0) rounds = 1;
    if (rounds > 0 && frames < 0) {
        // A loop takes about four minutes of game time; stop a stuck run anyway.
        frames = static_cast<int>(rounds * 600.0 / frameTime);
    }
    if (headless) {
        std::printf("ringaway (headless): seed %d, %s at %.0f frames per second\n", options.seed,
                    rounds > 0 ? (std::to_string(rounds) + (rounds == 1 ? " round" : " rounds")).c_str()
                               : (std::to_string(frames) + " frames").c_str(),
                    1.0 / frameTime);
    }

    ringaway_app::Autopilot autopilot;
    ringaway_app::KeyDrag keys;
    // Real time between frames in a window, unless --dt fixes it.
    const bool fixedStep = headless || options.frameTime.has_value();
    auto last = std::chrono::steady_clock::now();
    int exitCode = 0;
    double cpuSeconds = 0.0;  // inside Engine::Tick (simulation, batching and GL calls)
    int ticked = 0;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (window && !window->PumpEvents()) break;
        auto now = std::chrono::steady_clock::now();
        double dt = fixedStep ? frameTime : std::chrono::duration<double>(now - last).count();
        last = now;
        if (autopilotOn) {
            autopilot.Step(static_cast<float>(dt));
        } else {
            keys.Step();
        }
        auto cpuStart = std::chrono::steady_clock::now();
        engine.Tick(dt);
        cpuSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - cpuStart).count();
        ++ticked;
        runner.Observe();
        if (window) {
            if (!options.screenshot.empty() && frames >= 0 && frame == frames - 1) {
                std::string error;
                if (window->SaveScreenshot(options.screenshot, error)) {
                    std::printf("screenshot: %s (%d x %d, %s)\n", options.screenshot.c_str(), window->drawableWidth(),
                                window->drawableHeight(), window->videoDriver());
                } else {
                    std::fprintf(stderr, "ringaway: screenshot %s: %s\n", options.screenshot.c_str(), error.c_str());
                    exitCode = 1;
                }
            }
            window->Present();
            const int target = Application::targetFrameRate();
            if (!fixedStep && target > 0) {
                auto due = now + std::chrono::duration<double>(1.0 / target);
                std::this_thread::sleep_until(due);
            }
        }
        if (Input::GetKeyDown(KeyCode::Escape)) break;
        if (Application::isQuitting()) {
            exitCode = Application::exitCode();
            break;
        }
        if (rounds > 0 && runner.loopsFinished() >= rounds) break;
    }
    if (rounds > 0 && runner.loopsFinished() < rounds) {
        std::fprintf(stderr, "ringaway: stopped after %d of %d rounds\n", runner.loopsFinished(), rounds);
        exitCode = 1;
    }
    if (headless) {
        std::printf("stored: Stage %d, Score %d\n", PlayerPrefs::GetInt("Stage", 1), PlayerPrefs::GetInt("Score", 0));
    }
    if (options.stats && ticked > 0) {
        const RenderStats& s = engine.GetSystem<RenderSystem>().lastFrameStats();
        std::printf("stats: %d frames, %.3f ms per frame in Engine::Tick, backend %s; last frame: %d draw calls, "
                    "%d mesh batches, %d meshes, %d UI graphics, %d triangles\n",
                    ticked, cpuSeconds * 1000.0 / ticked, engine.GetSystem<RenderSystem>().backend().name(), s.drawCalls,
                    s.meshBatches, s.meshInstances, s.uiGraphics, s.triangles);
    }
    if (window) engine.GetSystem<RenderSystem>().SetBackend(nullptr);
    events.Close();
    return exitCode;
}
