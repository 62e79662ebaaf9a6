#include "app/StopSignals.h"

#include <signal.h>

#include <initializer_list>

namespace ringaway_app {

namespace {

volatile sig_atomic_t caught = 0;

void OnSignal(int signal) { caught = signal; }

}  // namespace

void StopSignals::Install() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // The handler goes back to the default after one signal: a second one ends the process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // One ignored from the start (nohup, a background job) stays ignored.
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int StopSignals::Caught() { return caught; }

void StopSignals::ReRaise() {
    const int signal = caught;
    if (signal == 0) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    ::raise(signal);
}

}  // namespace ringaway_app
