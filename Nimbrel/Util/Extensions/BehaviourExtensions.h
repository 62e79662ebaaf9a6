#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora::Util {

// Helpers on a component's routines, delayed calls and canvas groups. Routines
// started here belong to `src` and stop with it (callbacks are then never called).
class BehaviourExtensions {
public:
    using Callback = std::function<void()>;

    // Waits one frame, then calls `callback`.
    static engine::Coroutine Invoke(engine::Behaviour& src, Callback callback);
    // Runs `enumerator` nested to its end, then calls `callback`.
    static engine::Coroutine Invoke(engine::Behaviour& src, engine::Routine enumerator, Callback callback);
    // The same with one of the engine's wait instructions.
    template <class Instruction>
        requires(!std::is_same_v<std::remove_cvref_t<Instruction>, engine::Routine> &&
                 !std::is_same_v<std::remove_cvref_t<Instruction>, std::nullptr_t> &&
                 std::is_constructible_v<engine::YieldValue::Variant, Instruction &&>)
    static engine::Coroutine Invoke(engine::Behaviour& src, Instruction&& instruction, Callback callback) {
        engine::YieldValue job;
        job.value = std::forward<Instruction>(instruction);
        return src.StartCoroutine(WaitForInvoke(std::move(job), std::move(callback)));
    }

    // Stops the routine `target` names (if any) and clears it.
    static void ReleaseCoroutine(engine::Behaviour& src, engine::Coroutine& target);
    // Stops `target` (if set); starts `routine` (if valid) and keeps its handle in `target`.
    static void SwapCoroutine(engine::Behaviour& src, engine::Coroutine& target, engine::Routine routine);
    static engine::Coroutine StopAllAndStartCoroutine(engine::Behaviour& src, engine::Routine routine);

    static void CancelAndInvoke(engine::Behaviour& src, std::string_view methodName, float time);
    static void CancelAllAndInvoke(engine::Behaviour& src, std::string_view methodName, float time);

    static void Show(engine::CanvasGroup& cg, bool blocksRaycasts, bool interactable);
    static void Hide(engine::CanvasGroup& cg, bool blocksRaycasts, bool interactable);

private:
    static engine::Routine WaitForInvoke(engine::YieldValue job, Callback callback);
};

}  // namespace Velmora::Util
