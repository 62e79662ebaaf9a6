/*
 * Asks the current engine's runner whether a handle's routine still runs.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/Engine.h"

namespace engine {

bool Coroutine::IsRunning() const {
    return id_ != 0 && Engine::HasCurrent() && Engine::Current().coroutines().IsRunning(id_);
}

}  // namespace engine
