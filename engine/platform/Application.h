#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumInfo.h"

namespace engine {

// The commercial engine's numbers for the platforms the game may report.
enum class RuntimePlatform { OSXPlayer = 1, WindowsPlayer = 2, IPhonePlayer = 8, Android = 11, LinuxPlayer = 13 };

// Facts about the running program and the few things it asks of the desktop.
// Platform-neutral (not in platform/sdl) so that the game and the tests reach
// it without linking the window.
class Application {
public:
    // Where the program keeps its files: DataPath::Get().
    static std::string persistentDataPath();
    static std::string productName() { return "Ringaway"; }
    static std::string companyName() { return "Ringaway"; }
    // The project version set in CMake ("0.1.0").
    static std::string version();
    static RuntimePlatform platform();
    static bool isMobilePlatform() { return false; }
    // True in a run with no window (set by the program).
    static bool isBatchMode();
    static void SetIsBatchMode(bool value);

    // Frames per second the main loop aims at; -1 (the default) lets vsync decide.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Asks the main loop to stop after the current frame.
    static void Quit(int exitCode = 0);
    static bool isQuitting();
    static int exitCode();
    // Clears a pending quit (tests, a new run).
    static void ResetQuit();

    // Opens an http or https address in the desktop's browser. Anything else
    // (other schemes, control characters, spaces, no host) is refused with a
    // logged error. Returns whether the browser was asked.
    static bool OpenURL(std::string_view url);
    // Whether OpenURL would accept the address.
    static bool IsOpenableURL(std::string_view url);

    // Starts a program from an argument list, without a shell; returns whether
    // it started. The default runs "xdg-open <url>" with posix_spawnp. Tests
    // install their own. An empty function restores the default. Returns the previous one.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
    static Spawner SetSpawner(Spawner spawner);
};

}  // namespace engine

ENGINE_ENUM(engine::RuntimePlatform, {1, "OSXPlayer"}, {2, "WindowsPlayer"}, {8, "IPhonePlayer"}, {11, "Android"},
            {13, "LinuxPlayer"});
