#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Velmora::Util {

// Advances registered routines once per frame on one scene component that
// survives scene loads ("UpdateService"), removes each when it ends and reports
// the end through its callback. What a routine yields is ignored.
//
// Jobs advance in the order they were added. Keys come from a counter: never 0,
// never reused while the job is held, so a stale key names no newer job. The
// jobs belong to the running engine and are dropped, without callbacks, when it
// shuts down. Callbacks and steps may add or remove jobs.
class UpdateService : public engine::Behaviour {
    ENGINE_CLASS(UpdateService, engine::Behaviour)
public:
    using Callback = std::function<void(int)>;

    // Runs the job's first step at once. If that step ends it, calls the callback
    // (when given) at once and keeps nothing; otherwise keeps it under the
    // returned key. Throws std::invalid_argument "UpdateService : job is null"
    // for an empty routine. An exception from the first step reaches the caller
    // and nothing is kept.
    static int AddJob(engine::Routine job, Callback callback = nullptr);
    static bool ContainsJob(int key);
    // Removes without calling the callback; true if the job was there. A job
    // removed inside its own step is dropped when that step returns.
    static bool RemoveJob(int key);

    // The live component, or null.
    static UpdateService* Instance();

    void Awake() override;
    void OnDestroy() override;
    // Steps every job once, in the order added; jobs added during the pass start
    // on the next frame. A step or callback that throws is logged and its job dropped.
    void Update() override;

    class JobTable;
};

}  // namespace Velmora::Util
