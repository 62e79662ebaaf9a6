/*
 * Holds the run settings and the quit request in one process-wide state, and hands web addresses
 * to the desktop. OpenURL puts an address through RefusalReason first, then gives an argument list
 * to the installed spawner or, when there is none, to SpawnDetached. Quit only records the
 * request, which callers poll through isQuitting. Only the quit flag and exit code are atomic; the
 * frame rate, batch mode and spawner have no locking of their own.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"

// Set from the CMake project version for this file.
#ifndef RINGAWAY_VERSION
#define RINGAWAY_VERSION "0.0.0"
#endif

extern char** environ;

namespace engine {

namespace {

struct AppState {
    int targetFrameRate = -1;
    bool batchMode = false;
    std::atomic<bool> quitting{false};
    std::atomic<int> exitCode{0};
    Application::Spawner spawner;
};

// Built on the first call, so code that runs during static initialization can use it too.
AppState& State() {
    static AppState state;
    return state;
}

// Runs the program found on PATH with the arguments as given; the child is
// reaped by a detached thread so that it leaves no zombie.
bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers refer into argv's strings, so argv must stay unchanged until the spawn call
    // returns. The extra place is for the null that ends the list.
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number instead of setting errno. A program that cannot be run may also show
    // up only as the child's exit status 127, so success here means that a child was created.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) return false;
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child ends, so EINTR tries again; any other
        // error gives up.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// The address with control bytes shown as \xNN, for the log.
std::string Printable(std::string_view text) {
    std::string out;
    // Read as unsigned so that bytes from 0x80 up do not turn negative and pass for control bytes.
    // A newline comes out as \x0a.
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

// Folds only a, so b must already be lower case: "HTTP" matches "http", but not the other way
// round.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

// Why the address is refused, or empty when it may be opened.
std::string RefusalReason(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "the address contains a space or a control character";
        if (c >= 0x80) return "the address contains characters that are not percent-encoded";
    }
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "the address has no scheme";
    std::string_view scheme = url.substr(0, colon);
    if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https")) {
        return "only http and https addresses are opened";
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "the address has no host";
    rest.remove_prefix(2);
    // With no path, query or fragment this is npos, and the substr below takes the whole rest.
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // The last '@' ends the user part: "user@host:80" leaves "host:80". A port alone, as in ":80",
    // counts as no host.
    std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host[0] == ':') return "the address has no host";
    return {};
}

}  // namespace

std::string Application::persistentDataPath() { return DataPath::Get().string(); }

std::string Application::version() { return RINGAWAY_VERSION; }

RuntimePlatform Application::platform() {
#if defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::isBatchMode() { return State().batchMode; }
void Application::SetIsBatchMode(bool value) { State().batchMode = value; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps > 0 ? fps : -1; }

void Application::Quit(int exitCode) {
    State().exitCode = exitCode;
    // Set after the exit code, so a thread that sees the flag also reads the code that came with
    // it.
    State().quitting = true;
}
bool Application::isQuitting() { return State().quitting; }
int Application::exitCode() { return State().exitCode; }
void Application::ResetQuit() {
    State().quitting = false;
    State().exitCode = 0;
}

bool Application::IsOpenableURL(std::string_view url) { return RefusalReason(url).empty(); }

bool Application::OpenURL(std::string_view url) {
    std::string reason = RefusalReason(url);
    if (!reason.empty()) {
        Debug::LogError("Application.OpenURL: refused \"" + Printable(url) + "\": " + reason);
        return false;
    }
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    const Spawner& spawner = State().spawner;
    bool started = spawner ? spawner(argv) : SpawnDetached(argv);
    // The address is logged as it is, since an accepted one holds no control bytes.
    if (!started) Debug::LogError("Application.OpenURL: could not start xdg-open for \"" + std::string(url) + "\"");
    return started;
}

Application::Spawner Application::SetSpawner(Spawner spawner) {
    Spawner previous = std::move(State().spawner);
    State().spawner = std::move(spawner);
    return previous;
}

}  // namespace engine
