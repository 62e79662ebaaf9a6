#pragma once

namespace engine {

// Stand-in for an analytics service: it only remembers that it was started.
// Nothing is collected and nothing leaves the machine.
class Analytics {
public:
    static void Initialize();
    static bool IsInitialized();
    // Forgets the start (tests).
    static void Reset();
};

}  // namespace engine
