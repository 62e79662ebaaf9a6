#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ringaway_app {

// Receives the round's events, one object per event: "ev" first, then its
// fields. `t` is the scene's scaled time, `frame` the engine's frame count.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void OnGameEvent(double t, int frame, const nlohmann::ordered_json& event) = 0;
};

}  // namespace ringaway_app
