/*
 * Plays rounds for seeds 1 to count, each in a forked child, with no more than `jobs` at once, and
 * formats the results as a text table. A child runs PlayRound and sends one line back through a
 * pipe; the parent's loop in Play starts children, polls for finished ones and files each result
 * by seed, so the order of finishing does not matter. The first failure or a stop signal ends the
 * starting of rounds, but the loop goes on collecting the children already playing. Table works on
 * the finished results alone.
 */
#include "app/Tournament.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "Scripts/StoredProgress.h"
#include "app/Autopilot.h"
#include "app/EventReporter.h"
#include "app/GameRunner.h"
#include "app/Options.h"
#include "app/ScratchFolder.h"
#include "app/StopSignals.h"
#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"

using namespace engine;

namespace ringaway_app {

namespace {

constexpr double FRAME_TIME = 1.0 / 60.0;

// A round in play, kept under its child's pid. fd is the read end of the pipe, which the parent
// closes once the child has been collected.
struct Running {
    int seed = 0;
    int fd = -1;
};

// Reads to end of file, which comes only when every copy of the write end is closed. An
// interrupted read is tried again; another error returns what has arrived so far.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return text;
}

// write may take only part of the text, so this goes on from where it stopped.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Takes a copy because it sorts. For 1, 4, 2, 3 it gives (2 + 3) * 0.5 = 2.5; an empty list gives
// 0.
double Median(std::vector<int> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

}  // namespace

// Sets the data path, preferences, log sink and random state through static calls, so Play gives
// each round its own process. The scratch folder is declared first and so destroyed last, after
// the runner and the engine, on every return from here.
bool Tournament::PlayRound(int seed, RoundTally::Result& result, std::string& error) {
    ScratchFolder scratch;
    if (!scratch.Make(error)) return false;
    DataPath::Set(scratch.path());
    // The order counts: the path must point to the new folder before the reload, and the stage is
    // set after it.
    PlayerPrefs::Reload();
    PlayerPrefs::SetInt(StoredProgress::STAGE_KEY, StageOf(seed));
    Debug::SetSink([seed](LogType type, std::string_view message) {
        if (type == LogType::Log) return;
        // A string_view need not end in a null, so the length is passed to printf.
        std::fprintf(stderr, "[seed %d] [%s] %.*s\n", seed, Debug::TypeName(type), static_cast<int>(message.size()),
                     message.data());
    });
    Random::InitState(seed);
    Application::SetIsBatchMode(true);
    Engine engine;
    GameRunner::UseHeadlessScreen(engine, 450, 800);
    RoundTally tally;
    EventReporter reporter(tally);
    GameRunner runner;
    if (!runner.Start(error)) return false;
    Autopilot autopilot;
    // The time limit becomes a number of frames, 60 for each second. A round cut off by it has not
    // ended, and is reported as an error below.
    runner.PlayHeadless(engine, autopilot, 1, FRAME_TIME, static_cast<int>(Options::LOOP_SECONDS_LIMIT / FRAME_TIME));
    result = tally.result();
    if (!result.ended) {
        error = "round " + std::to_string(seed) + " did not end";
        return false;
    }
    return true;
}

bool Tournament::Play(int count, int jobs, std::vector<RoundTally::Result>& results, std::string& error) {
    // Sized up front so a result can go straight to its seed's slot. A negative count gives an
    // empty list, and the loop below never starts.
    results.assign(static_cast<std::size_t>(std::max(count, 0)), RoundTally::Result());
    std::map<pid_t, Running> running;
    int next = 1;
    bool ok = true;
    bool stopping = false;
    // Text still buffered at the fork would be copied into each child and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    while ((ok && next <= count) || !running.empty()) {
        while (ok && next <= count && static_cast<int>(running.size()) < jobs) {
            int pipeFds[2];
            if (::pipe(pipeFds) != 0) {
                error = std::string("cannot make a pipe: ") + std::strerror(errno);
                ok = false;
                break;
            }
            const pid_t pid = ::fork();
            if (pid < 0) {
                error = std::string("cannot start a process: ") + std::strerror(errno);
                ::close(pipeFds[0]);
                ::close(pipeFds[1]);
                ok = false;
                break;
            }
            if (pid == 0) {
                ::close(pipeFds[0]);
                // The child also inherits the read ends of the rounds already playing; those are
                // for the parent, so it drops its copies.
                for (const auto& [otherPid, other] : running) ::close(other.fd);
                int code = 1;
                {
                    RoundTally::Result r;
                    std::string why;
                    if (PlayRound(next, r, why)) {
                        // The exit code is 0 only if the whole result line was written. A failed
                        // round sends a line starting with "error " instead, and keeps code 1.
                        code = WriteAll(pipeFds[1], RoundTally::Write(r) + "\n") ? 0 : 1;
                    } else {
                        WriteAll(pipeFds[1], "error " + why + "\n");
                    }
                }
                ::close(pipeFds[1]);
                // _exit does not flush stdio buffers, so it is done by hand. PlayRound has
                // returned by now, so its scratch folder has already been dealt with.
                std::fflush(stderr);
                ::_exit(code);
            }
            ::close(pipeFds[1]);
            // With its own write end closed, the parent can see end of file once the child exits,
            // and children forked later do not inherit that end.
            running[pid] = {next, pipeFds[0]};
            ++next;
        }
        // Reached with nothing playing when a pipe or fork fails before any round is under way.
        // Going on to waitpid would replace that error with one about having no children.
        if (running.empty()) break;
        // Asked to stop: no new rounds, and those playing stop too (each
        // removes its scratch folder) before the tournament gives up.
        if (const int signal = StopSignals::Caught(); signal != 0 && !stopping) {
            // Keeps the signal from being sent again on every turn of the loop. An error from an
            // earlier failure is kept.
            stopping = true;
            if (ok) error = "stopped by signal " + std::to_string(signal);
            ok = false;
            for (const auto& [pid, round] : running) ::kill(pid, signal);
        }
        int status = 0;
        // Does not block, so the loop can keep checking for a stop signal between short sleeps.
        // The pipe is read only after the child exits, so a child's line must fit in the pipe's
        // buffer.
        const pid_t done = ::waitpid(-1, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ::usleep(2000);
            continue;
        }
        if (done < 0) {
            error = std::string("waiting for a round: ") + std::strerror(errno);
            return false;
        }
        const auto it = running.find(done);
        if (it == running.end()) continue;
        const Running round = it->second;
        running.erase(it);
        std::string text = ReadAll(round.fd);
        ::close(round.fd);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        RoundTally::Result r;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && RoundTally::Read(text, r)) {
            results[static_cast<std::size_t>(round.seed - 1)] = r;
        } else if (ok) {
            ok = false;
            if (text.rfind("error ", 0) == 0) {
                error = "round " + std::to_string(round.seed) + ": " + text.substr(6);
            } else if (WIFSIGNALED(status)) {
                error = "round " + std::to_string(round.seed) + " was stopped by signal " + std::to_string(WTERMSIG(status));
            } else {
                error = "round " + std::to_string(round.seed) + " failed";
            }
        }
    }
    return ok;
}

std::string Tournament::Table(const std::vector<RoundTally::Result>& results) {
    const std::size_t n = results.size();
    // Used as a divisor, so an empty list counts as 1 and the rates come out as 0.
    const double rounds = n > 0 ? static_cast<double>(n) : 1.0;
    static const char* const names[] = {"Player", "Bot 1", "Bot 2", "Bot 3", "Bot 4"};
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line, "tournament: %zu rounds, seeds 1 to %zu, stages 1 to %d in turn\n", n, n, STAGES);
    out += line;
    std::snprintf(line, sizeof line, "%-8s %5s %5s %5s %5s %5s %7s %7s %6s %6s %6s\n", "", "1st", "2nd", "3rd",
                  "4th", "5th", "mean", "median", "rings", "stuns", "caught");
    out += line;
    // Sums the given slots over all rounds into one line. A rank outside the range adds to no
    // place count, but the slot's score, rings, stuns and catches still count.
    auto row = [&](const char* name, const std::vector<int>& slots) {
        int places[RoundTally::PRANKSTERS] = {};
        std::vector<int> scores;
        double rings = 0, stuns = 0, caught = 0;
        for (const RoundTally::Result& r : results) {
            for (int s : slots) {
                const RoundTally::Line& l = r.lines[static_cast<std::size_t>(s)];
                if (l.rank >= 1 && l.rank <= RoundTally::PRANKSTERS) ++places[l.rank - 1];
                scores.push_back(l.score);
                rings += l.rings;
                stuns += l.stuns;
                caught += l.caught;
            }
        }
        double mean = 0;
        for (int s : scores) mean += s;
        // Rates are per round and slot: over 10 rounds the player's row divides by 10 and the
        // "Bots" row by 40.
        const double per = rounds * static_cast<double>(slots.size());
        mean /= scores.empty() ? 1.0 : static_cast<double>(scores.size());
        std::snprintf(line, sizeof line, "%-8s %5d %5d %5d %5d %5d %7.1f %7.1f %6.2f %6.2f %6.2f\n", name, places[0],
                      places[1], places[2], places[3], places[4], mean, Median(scores), rings / per, stuns / per,
                      caught / per);
        out += line;
    };
    for (int s = 0; s < RoundTally::PRANKSTERS; ++s) row(names[s], {s});
    row("Bots", {1, 2, 3, 4});
    int late = 0;
    for (const RoundTally::Result& r : results) late += r.leaderChangedLate ? 1 : 0;
    std::snprintf(line, sizeof line, "the lead changed in the last 30 s: %d of %zu rounds (%.1f%%)\n", late, n,
                  100.0 * late / rounds);
    out += line;
    // Slot 0 is the player. With first place in 3 of 8 rounds the line shows 37.5%, and an even
    // number of rounds can give a median place such as 2.5.
    std::vector<int> ranks;
    for (const RoundTally::Result& r : results) ranks.push_back(r.lines[0].rank);
    std::snprintf(line, sizeof line, "player: first in %.1f%% of the rounds, median place %.1f\n",
                  n > 0 ? 100.0 * std::count(ranks.begin(), ranks.end(), 1) / rounds : 0.0, Median(ranks));
    out += line;
    out += "(Bots: the four bot slots together; places are counts of rounds, the rest per round and prankster)\n";
    return out;
}

}  // namespace ringaway_app
