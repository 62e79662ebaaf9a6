/*
 * Keeps a list of method calls by name that wait on the engine clock. Schedule appends an entry,
 * the Cancel methods mark entries, and Run walks the list and calls what is due. Entries leave the
 * list only in Compact, which does nothing while a Run is under way, so an invoked method may
 * schedule or cancel without upsetting the loop.
 */
#include "engine/core/InvokeScheduler.h"

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void InvokeScheduler::Schedule(Behaviour& owner, std::string_view name, float delay, float repeatRate) {
    const auto& clock = engine_.clock();
    Call call;
    call.owner = &owner;
    call.name = std::string(name);
    // fmax turns a negative or NaN delay into 0.
    call.dueNs = clock.timeNs + SecondsToNs(std::fmax(0.0f, delay));
    call.repeatNs = repeatRate > 0.0f ? SecondsToNs(repeatRate) : 0;
    call.frame = clock.frameCount;
    call.cancelled = false;
    calls_.push_back(std::move(call));
}

void InvokeScheduler::Cancel(const Behaviour& owner) {
    for (auto& c : calls_) {
        if (c.owner == &owner) c.cancelled = true;
    }
    Compact();
}

void InvokeScheduler::Cancel(const Behaviour& owner, std::string_view name) {
    for (auto& c : calls_) {
        if (c.owner == &owner && c.name == name) c.cancelled = true;
    }
    Compact();
}

bool InvokeScheduler::IsPending(const Behaviour& owner) const {
    for (const auto& c : calls_) {
        if (!c.cancelled && c.owner == &owner) return true;
    }
    return false;
}

bool InvokeScheduler::IsPending(const Behaviour& owner, std::string_view name) const {
    for (const auto& c : calls_) {
        if (!c.cancelled && c.owner == &owner && c.name == name) return true;
    }
    return false;
}

void InvokeScheduler::Run() {
    const auto& clock = engine_.clock();
    ++running_;
    // Calls added by the invoked methods lie beyond this count and wait for a later Run.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Call& c = calls_[i];
        if (c.cancelled || c.frame >= clock.frameCount || clock.timeNs < c.dueNs) continue;
        // Calls of an inactive object wait until it is active again.
        if (!c.owner->gameObject()->activeInHierarchy()) continue;
        // Copied, because the method may schedule a call and the push_back may move the list,
        // leaving c dangling. The entry is also updated before the call, so a Cancel inside the
        // method still stops the repeats.
        Behaviour* owner = c.owner;
        std::string name = c.name;
        if (c.repeatNs > 0) {
            c.dueNs += c.repeatNs;
            // Missed repeats are dropped: due at 1.0 s, repeating every 0.5 s, seen at 2.2 s, the
            // next is 2.7 s.
            if (c.dueNs <= clock.timeNs) c.dueNs = clock.timeNs + c.repeatNs;
        } else {
            c.cancelled = true;
        }
        try {
            if (!owner->CallMethod(name)) {
                Debug::LogError("Trying to Invoke method: " + owner->name() + "." + name + " couldn't be called.");
            }
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    --running_;
    Compact();
}

void InvokeScheduler::Compact() {
    if (running_ > 0) return;
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
