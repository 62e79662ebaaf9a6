#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/FileTests.h"

extern char** environ;

namespace testing_support {

// One run of a program with a temporary directory and a data home of its own,
// no display (unless `extraEnv` names a video driver), and stdout / stderr in
// files. Killed if still running when the object goes.
class ProgramRun {
public:
    ProgramRun(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> env;
        auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
        // A variable given in extraEnv replaces the inherited one (getenv takes the first of equal names).
        auto overridden = [&](const std::string& name) {
            for (const std::string& extra : extraEnv)
                if (nameOf(extra) == name) return true;
            return false;
        };
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = nameOf(entry);
            if (name == "TMPDIR" || name == "XDG_DATA_HOME" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" ||
                name == "SDL_VIDEODRIVER" || overridden(name))
                continue;
            env.push_back(entry);
        }
        env.push_back("TMPDIR=" + tmp_.path().string());
        env.push_back("XDG_DATA_HOME=" + data_.path().string());
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());

        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string out = (logs_ / "stdout").string(), err = (logs_ / "stderr").string();
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(126);
            std::vector<char*> cargv, cenv;
            for (std::string& a : argv) cargv.push_back(a.data());
            for (std::string& e : env) cenv.push_back(e.data());
            cargv.push_back(nullptr);
            cenv.push_back(nullptr);
            ::execve(cargv[0], cargv.data(), cenv.data());
            ::_exit(127);
        }
    }
    ~ProgramRun() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits for the end; false if it runs on past `limit`.
    bool Wait(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            const pid_t got = ::waitpid(pid_, &status_, WNOHANG);
            if (got == pid_) {
                ended_ = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The first thing that appears in the temporary directory.
    std::optional<std::filesystem::path> FirstInTemp(std::chrono::seconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            for (const auto& entry : std::filesystem::directory_iterator(tmp_.path())) return entry.path();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

    // Whether it ended by itself with `code`.
    bool ExitedWith(int code) const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == code; }

    pid_t pid() const { return pid_; }
    int status() const { return status_; }
    std::string Err() const { return ReadAll(logs_ / "stderr"); }
    std::string Out() const { return ReadAll(logs_ / "stdout"); }
    const TempFolder& tmp() const { return tmp_; }
    const TempFolder& data() const { return data_; }

private:
    TempFolder tmp_, data_, logs_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

}  // namespace testing_support
