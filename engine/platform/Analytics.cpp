/*
 * Keeps one process-wide started flag, atomic so that different threads may set and read it.
 */
#include "engine/platform/Analytics.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool>& Initialized() {
    static std::atomic<bool> initialized{false};
    return initialized;
}
}  // namespace

void Analytics::Initialize() { Initialized() = true; }
bool Analytics::IsInitialized() { return Initialized(); }
void Analytics::Reset() { Initialized() = false; }

}  // namespace engine
