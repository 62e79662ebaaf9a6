// ringaway: the game, in a window (SDL2 + OpenGL) or headless with a fixed
// frame time and the autopilot finger.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/Autopilot.h"
#include "app/EventLog.h"
#include "app/FrameLoop.h"
#include "app/GameRunner.h"
#include "app/KeyDrag.h"
#include "app/Options.h"
#include "app/ScratchFolder.h"
#include "app/StageView.h"
#include "app/StopSignals.h"
#include "app/Tournament.h"
#include "app/TournamentChart.h"
#include "Scripts/GameCheats.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/fx/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlAudioOutput.h"
#include "engine/platform/sdl/Window.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/gl/GlBackend.h"

using namespace engine;

namespace {

using ringaway_app::Options;

// Self-play: the table on stdout (the same for the same N), the time on stderr.
int RunTournament(const Options& options) {
    if (!options.assets.empty()) Resources::SetRoot(options.assets);
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into
    // MIN_JOBS.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int jobs = options.jobs.value_or(std::clamp(cores, Options::MIN_JOBS, Options::MAX_JOBS));
    const auto begin = std::chrono::steady_clock::now();
    std::vector<ringaway_app::RoundTally::Result> results;
    std::string error;
    // Reads options.tournament without a check, so this function may only be called when it is
    // set, as main does.
    if (!ringaway_app::Tournament::Play(*options.tournament, jobs, results, error)) {
        std::fprintf(stderr, "ringaway: tournament: %s\n", error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::fputs(ringaway_app::Tournament::Table(results).c_str(), stdout);
    // The table is out before the chart is tried, so a chart that fails costs the exit code but
    // not the results.
    std::fflush(stdout);
    std::fprintf(stderr, "tournament: %d rounds in %.1f s with %d jobs\n", *options.tournament, seconds, jobs);
    if (!options.chart.empty()) {
        if (!ringaway_app::TournamentChart::Write(results, options.chart, error)) {
            std::fprintf(stderr, "ringaway: %s\n", error.c_str());
            return 1;
        }
        std::printf("chart: %s\n", options.chart.c_str());
    }
    return 0;
}

// Plays one session and returns the exit code. The steps build on each other: the data folder is
// settled before the stored progress is loaded, the window before the loop is set up, and
// `headless` may still turn true on the way, so what depends on its final value is worked out
// after the window has been tried.
int Run(const Options& options) {
    if (!options.assets.empty()) Resources::SetRoot(options.assets);
    if (!options.dataDir.empty()) DataPath::Set(options.dataDir);

    bool headless = options.headless;
    // Without a display a screenshot still needs something to draw into, so that case switches the
    // video driver and leaves `headless` as asked. The variable must be set before Window::Open,
    // and it is read again below to hide the window.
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
    ringaway_app::ScratchFolder scratch;
    // The folder object is declared ahead of the engine, window and runner, so it is destroyed
    // after them, on early returns too.
    if (headless && options.dataDir.empty()) {
        std::string error;
        if (!scratch.Make(error)) {
            std::fprintf(stderr, "ringaway: %s\n", error.c_str());
            return 1;
        }
        DataPath::Set(scratch.path());
    }
    // Must come after the last DataPath::Set, so that the progress read is that of the chosen
    // folder.
    PlayerPrefs::Reload();

    // The game's own log goes to stderr, so the standings are all stdout holds;
    // information lines only with --verbose.
    Debug::SetSink([verbose = options.verbose](LogType type, std::string_view message) {
        // Warnings and errors pass even without --verbose. The flag is captured by value, so the
        // sink does not depend on `options` staying alive.
        if (type == LogType::Log && !verbose) return;
        // A string_view need not end in a zero byte, hence the explicit length.
        std::fprintf(stderr, "[%s] %.*s\n", Debug::TypeName(type), static_cast<int>(message.size()), message.data());
    });

    // Seeded before the engine and the runner start, so random numbers drawn during setup follow
    // the seed as well.
    Random::InitState(options.seed);
    Application::SetIsBatchMode(headless);
    Engine engine;

    std::unique_ptr<Window> window;
    // A headless run with a screenshot opens a window too, but a hidden one.
    if (!headless || !options.screenshot.empty()) {
        Window::Options wo;
        wo.width = options.width;
        wo.height = options.height;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        wo.hidden = headless || (driver != nullptr && std::string_view(driver) == "offscreen");
        // Waiting for the display makes sense only in real time; with --dt or headless the frames
        // run as fast as they can.
        wo.vsync = !headless && !options.frameTime;
        std::string error;
        window = Window::Open(wo, error);
        if (!window) {
            std::fprintf(stderr, "ringaway: %s\n", error.c_str());
            // A missing window is fatal only when a screenshot was asked for; otherwise the run
            // goes on headless, and the autopilot, round count and frame limit below follow that.
            if (!options.screenshot.empty()) return 1;
            std::printf("no window: running headless\n");
            headless = true;
        }
    }
    // What a drawn round shows besides its objects (never made headless: nothing is drawn there).
    std::unique_ptr<ringaway_app::StageView> stageView;
    if (window) {
        stageView = std::make_unique<ringaway_app::StageView>();
        engine.GetSystem<RenderSystem>().SetBackend(&window->backend());
        // A window opened just for a headless screenshot stays silent. A failure to open the sound
        // is only a warning.
        if (!headless) {
            std::string audioError;
            if (auto audio = SdlAudioOutput::Open(audioError)) {
                engine.GetSystem<AudioSystem>().SetOutput(audio);
            } else {
                Debug::LogWarning("ringaway: " + audioError + "; playing without sound");
            }
        }
    } else {
        // The screen has a size even without a window, taken from the same options.
        ringaway_app::GameRunner::UseHeadlessScreen(engine, options.width, options.height);
    }

    // Opened before the runner starts, so a path that cannot be written ends the run before a
    // round is played.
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
        // Flushed per round, so a reader on a pipe sees each result at once and an aborted run
        // keeps those it has printed.
        std::fflush(stdout);
    };

    const double frameTime = options.FrameTime();
    const bool autopilotOn = headless || options.autopilot;
    // Further down, rounds above 0 are a target the run must reach, and frames of 0 or more are a
    // limit; a negative number means none.
    const int rounds = options.Rounds(headless);
    const std::int64_t frames = options.FrameLimit(headless, Time::maximumDeltaTime());
    if (headless) {
        std::printf("ringaway (headless): seed %d, %s at %.0f frames per second\n", options.seed,
                    rounds > 0 ? (std::to_string(rounds) + (rounds == 1 ? " round" : " rounds")).c_str()
                               : (std::to_string(frames) + " frames").c_str(),
                    1.0 / frameTime);
    }

    ringaway_app::Autopilot autopilot;
    ringaway_app::KeyDrag keys;
    ringaway_app::FrameLoop loop;
    // Real time between frames in a window, unless --dt fixes it.
    const bool fixedStep = headless || options.frameTime.has_value();
    loop.pacing = fixedStep ? ringaway_app::FrameLoop::Pacing::FixedStep : ringaway_app::FrameLoop::Pacing::WallClock;
    loop.frameTime = frameTime;
    loop.maxFrames = frames;
    loop.loops = rounds;
    int exitCode = 0;
    bool screenshotSaved = false;
    if (window) loop.beginFrame = [&window] { return window->PumpEvents(); };
    // The testers' cheat panel: the back-quote key in a window, never headless.
    bool openCheats = options.cheats && !headless;
    // Runs with references to locals of this function, which is sound because loop.Run returns
    // before they go. Either the autopilot or the keys steer, never both, so they cannot pull the
    // finger two ways.
    loop.input = [&](float dt) {
        if (!headless && (openCheats || Input::GetKeyDown(KeyCode::BackQuote))) {
            // The option opens the panel once, on the first frame. Show rather than Toggle, and
            // ahead of the key, so a key press in that same frame cannot close it.
            if (openCheats) {
                GameCheats::Show();
            } else {
                GameCheats::Toggle();
            }
            openCheats = false;
        }
        if (autopilotOn) {
            autopilot.Step(dt);
        } else {
            keys.Step();
        }
    };
    if (window) {
        loop.endFrame = [&](std::int64_t frame) {
            // Frames count from 0, so with a limit of 300 the picture is taken at frame 299. It is
            // saved before Present, since the back buffer's content is undefined after a swap.
            if (!options.screenshot.empty() && frames >= 0 && frame == frames - 1) {
                std::string error;
                if (window->SaveScreenshot(options.screenshot, error)) {
                    screenshotSaved = true;
                    std::printf("screenshot: %s (%d x %d, %s)\n", options.screenshot.c_str(), window->drawableWidth(),
                                window->drawableHeight(), window->videoDriver());
                } else {
                    std::fprintf(stderr, "ringaway: screenshot %s: %s\n", options.screenshot.c_str(), error.c_str());
                    // The failure has been reported here; the nonzero code keeps the check after
                    // the loop from reporting the picture a second time.
                    exitCode = 1;
                }
            }
            window->Present();
        };
    }
    const std::int64_t ticked = loop.Run(engine, runner);
    // The game's own exit code is taken first; a signal or missing rounds then overrule it with 1.
    if (loop.quitRequested()) exitCode = loop.exitCode();
    // Tested before the round count, because an interrupted run is usually short of rounds too and
    // one message is enough.
    if (const int signal = ringaway_app::StopSignals::Caught()) {
        std::fprintf(stderr, "ringaway: stopped by signal %d (%s)\n", signal, strsignal(signal));
        exitCode = 1;
    } else if (rounds > 0 && runner.loopsFinished() < rounds) {
        std::fprintf(stderr, "ringaway: stopped after %d of %d rounds\n", runner.loopsFinished(), rounds);
        exitCode = 1;
    }
    // Catches a run that ended early, for instance because its rounds were done or the window was
    // closed before the last frame of the limit.
    if (window && !options.screenshot.empty() && !screenshotSaved && exitCode == 0) {
        std::fprintf(stderr, "ringaway: the run ended before the frame of the screenshot %s\n",
                     options.screenshot.c_str());
        exitCode = 1;
    }
    if (headless) {
        std::printf("stored: Stage %d, Score %d\n", StoredProgress::Stage(), StoredProgress::Score());
    }
    // At least one tick is needed for the mean: 2.5 s over 1000 ticks is 2.5 ms per frame. This
    // block asks the backend for its name, so it stays ahead of the detaching below.
    if (options.stats && ticked > 0) {
        const RenderStats& s = engine.GetSystem<RenderSystem>().lastFrameStats();
        // Engine::Tick holds the simulation, the batching and the GL calls.
        std::printf("stats: %lld frames, %.3f ms per frame in Engine::Tick, backend %s; last frame: %d draw calls, "
                    "%d mesh batches, %d meshes, %d UI graphics, %d triangles\n",
                    static_cast<long long>(ticked), loop.tickSeconds() * 1000.0 / static_cast<double>(ticked),
                    engine.GetSystem<RenderSystem>().backend().name(), s.drawCalls, s.meshBatches, s.meshInstances,
                    s.uiGraphics, s.triangles);
    }
    // The window is declared after the engine and so destroyed before it; detaching keeps the
    // render system from holding a pointer to a backend that is gone.
    if (window) engine.GetSystem<RenderSystem>().SetBackend(nullptr);
    events.Close();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    // Exit codes: 0 for help, 2 for a bad command line, and 1 for a tournament or run that fails
    // after that. Usage goes to stdout when asked for and to stderr after an error.
    switch (Options::Parse(argc, argv, options, error)) {
        case Options::Result::Help:
            std::fputs(Options::Usage(), stdout);
            return 0;
        case Options::Result::Error:
            std::fprintf(stderr, "ringaway: %s\n%s", error.c_str(), Options::Usage());
            return 2;
        case Options::Result::Run: break;
    }
    // Installed before any work starts, so that a signal can end the loop in order and Run can
    // still report and clean up.
    ringaway_app::StopSignals::Install();
    const int exitCode = options.tournament ? RunTournament(options) : Run(options);
    // Stays after Run has returned: a signal that ends the process here skips no destructors of
    // its locals, such as the one removing the scratch folder.
    ringaway_app::StopSignals::ReRaise();
    return exitCode;
}
