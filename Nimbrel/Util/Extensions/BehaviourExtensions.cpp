/*
 * Funnels the Invoke overloads into one waiting coroutine that yields a job and then runs a
 * callback, and pairs the engine's stop or cancel calls with a new start. Stopping comes before
 * starting, so the new work is not cancelled along with the old. Coroutine handles stay with the
 * caller.
 */
#include "Nimbrel/Util/Extensions/BehaviourExtensions.h"

#include "engine/ui/CanvasGroup.h"

namespace Velmora::Util {

// Both parameters are taken by value, so the suspended routine owns them after Invoke has
// returned.
engine::Routine BehaviourExtensions::WaitForInvoke(engine::YieldValue job, Callback callback) {
    if (job.IsNull()) {
        co_yield nullptr;
    } else {
        co_yield std::move(job.value);
    }
    // Calling an empty std::function would throw, so a missing callback just ends the routine.
    if (callback) callback();
}

engine::Coroutine BehaviourExtensions::Invoke(engine::Behaviour& src, Callback callback) {
    return src.StartCoroutine(WaitForInvoke(engine::YieldValue(), std::move(callback)));
}

engine::Coroutine BehaviourExtensions::Invoke(engine::Behaviour& src, engine::Routine enumerator, Callback callback) {
    engine::YieldValue job;
    job.value = std::move(enumerator);
    return src.StartCoroutine(WaitForInvoke(std::move(job), std::move(callback)));
}

void BehaviourExtensions::ReleaseCoroutine(engine::Behaviour& src, engine::Coroutine& target) {
    if (target) src.StopCoroutine(target);
    target = engine::Coroutine();
}

// An invalid routine leaves an empty handle, which makes this the same as ReleaseCoroutine.
void BehaviourExtensions::SwapCoroutine(engine::Behaviour& src, engine::Coroutine& target, engine::Routine routine) {
    if (target) src.StopCoroutine(target);
    target = routine.Valid() ? src.StartCoroutine(std::move(routine)) : engine::Coroutine();
}

engine::Coroutine BehaviourExtensions::StopAllAndStartCoroutine(engine::Behaviour& src, engine::Routine routine) {
    src.StopAllCoroutines();
    return src.StartCoroutine(std::move(routine));
}

void BehaviourExtensions::CancelAndInvoke(engine::Behaviour& src, std::string_view methodName, float time) {
    src.CancelInvoke(methodName);
    src.Invoke(methodName, time);
}

void BehaviourExtensions::CancelAllAndInvoke(engine::Behaviour& src, std::string_view methodName, float time) {
    src.CancelInvoke();
    src.Invoke(methodName, time);
}

void BehaviourExtensions::Show(engine::CanvasGroup& cg, bool blocksRaycasts, bool interactable) {
    cg.SetAlpha(1.0f);
    cg.SetBlocksRaycasts(blocksRaycasts);
    cg.SetInteractable(interactable);
}

// Only alpha hides the group; with blocksRaycasts true it still catches pointer input while
// invisible.
void BehaviourExtensions::Hide(engine::CanvasGroup& cg, bool blocksRaycasts, bool interactable) {
    cg.SetAlpha(0.0f);
    cg.SetBlocksRaycasts(blocksRaycasts);
    cg.SetInteractable(interactable);
}

}  // namespace Velmora::Util
