#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "ostrel/ManagerBase.h"
#include "ostrel/RcMono.h"

namespace Ostrel::Common {

// Polls the screen size ten times a second and raises OnChangeResolution when it changes.
class ResolutionChecker : public ManagerBase<ResolutionChecker> {
public:
    static constexpr double UPDATE_INTERVAL = 0.1;  // seconds
    static constexpr float TOLERANCE = 0.01f;

    ResolutionChecker() = default;

    // Adding a handler creates and initialises the checker if needed.
    static engine::Event<>::Token AddOnChangeResolution(std::function<void()> handler);
    static void RemoveOnChangeResolution(engine::Event<>::Token token);

    // The host object, for diagnostics and tests.
    static RcMono* Host();

protected:
    bool OnInit() override;
    void OnRelease() override;

private:
    engine::Routine Co_Update();

    engine::Vector2 _cachedScreenSize;
    engine::Coroutine _coUpdate;
    engine::Ref<RcMono> _mono;
    static inline engine::Event<> OnChangeResolution;
};

}  // namespace Ostrel::Common
