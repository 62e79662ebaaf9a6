#pragma once

namespace ringaway_app {

// SIGINT, SIGTERM and SIGHUP ask the program to stop instead of ending it on
// the spot: the main loop sees Caught() and leaves, every clean-up of a normal
// way out runs (the scratch data folder is removed), and ReRaise() then ends
// the process by the same signal. A second signal ends it at once.
class StopSignals {
public:
    static void Install();
    // The signal that asked to stop, or 0.
    static int Caught();
    // Ends the process by the caught signal, as if it had not been handled;
    // returns if none was caught.
    static void ReRaise();
};

}  // namespace ringaway_app
