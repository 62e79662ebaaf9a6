/*
 * Plays named clips on a game object, with one state per clip name holding its time, speed and
 * weight. The state list is a cache built on demand: SetClip, AddClip and OnValidate only clear
 * statesBuilt_, and the next lookup, play or step rebuilds the list through EnsureStates. While
 * enabled, the component is registered with the AnimationSystem. Each step advances the enabled
 * states, maps their time to a position from 0 to 1 by wrap mode, and passes the poses through
 * poses_ to the transform.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(engine::Animation)

namespace engine {

namespace {

// Summed frame times can land just short of the length; with this margin a 1 s clip at 0.9999995 s
// counts as finished instead of needing one more frame.
constexpr double kEndTolerance = 1e-6;  // seconds

// The first mode that is not Default wins: the state's, then the component's, then the clip's. If
// all three are Default the result is Once, so callers never get Default back.
WrapMode EffectiveWrap(const AnimationState& s, WrapMode componentMode) {
    WrapMode m = s.wrapMode();
    if (m == WrapMode::Default) m = componentMode;
    if (m == WrapMode::Default) m = s.clip()->wrapMode();
    return m == WrapMode::Default ? WrapMode::Once : m;
}

}  // namespace

// Covers destruction while still registered, which would leave the system holding a dangling
// pointer. The engine itself may already be gone, hence the HasCurrent test.
Animation::~Animation() {
    if (registered_ && Engine::HasCurrent()) {
        if (auto* system = Engine::Current().FindSystem<AnimationSystem>()) system->Remove(this);
    }
}

void Animation::VisitOwnFields(FieldVisitor& v) {
    Field(v, "clip", clip_);
    Field(v, "clips", clips_);
    Field(v, "inlineClips", inlineClips_);
    Field(v, "playAutomatically", playAutomatically_);
    Field(v, "wrapMode", wrapMode_);
}

void Animation::OnValidate() { statesBuilt_ = false; }

void Animation::OnEnable() {
    // The flag keeps a repeated enable from adding the component to the system twice.
    if (!registered_) {
        Engine::Current().GetSystem<AnimationSystem>().Add(this);
        registered_ = true;
    }
    if (playAutomatically_ && clip()) Play();
}

void Animation::OnDisable() {
    if (registered_) {
        if (auto* system = Engine::HasCurrent() ? Engine::Current().FindSystem<AnimationSystem>() : nullptr) {
            system->Remove(this);
        }
        registered_ = false;
    }
    if (statesBuilt_) Stop();
}

// Works after an earlier OnDisable too: registered_ is false by then, so the system is not asked
// to remove the component again.
void Animation::OnDestroy() { OnDisable(); }

void Animation::EnsureStates() const {
    if (statesBuilt_) return;
    statesBuilt_ = true;
    // Keep the playback of clips that survive a rebuild.
    std::vector<AnimationState> old = std::move(states_);
    states_.clear();
    const std::string& owner = gameObject() ? gameObject()->name() : name();
    // Keeps names unique in states_. Without replace the first clip of a name stays, and a
    // different one is dropped with a warning, while the same clip listed twice passes silently.
    // With replace the entry is overwritten in place and keeps its position.
    auto add = [&](const std::string& name, const std::shared_ptr<AnimationClip>& c, bool replace) {
        if (!c) return;
        for (AnimationState& s : states_) {
            if (s.name() != name) continue;
            if (replace) {
                s = AnimationState(name, c);
            } else if (s.clip() != c) {
                Debug::LogWarning("Animation of '" + owner + "': a second clip named '" + name + "' is ignored.");
            }
            return;
        }
        states_.emplace_back(name, c);
    };
    // The order sets the priority: clip_ goes first and so wins its name over clips_, which win
    // over the inline records. Entries from AddClip come last and replace whatever holds their
    // name.
    add(clip_ ? clip_->name() : std::string(), clip_, false);
    for (const auto& c : clips_) add(c ? c->name() : std::string(), c, false);
    for (const AnimationClipRecord& r : inlineClips_) add(r.name, AnimationClip::FromRecord(r, owner), false);
    for (const auto& [n, c] : added_) add(n, c, true);
    for (AnimationState& s : states_) {
        for (const AnimationState& o : old) {
            // Both the name and the clip must match; the old state is then copied whole, including
            // its time, speed and weight.
            if (o.name() == s.name() && o.clip() == s.clip()) s = o;
        }
    }
    defaultClip_ = clip_ ? clip_ : (states_.empty() ? nullptr : states_.front().clip());
}

const std::shared_ptr<AnimationClip>& Animation::clip() const {
    EnsureStates();
    return defaultClip_;
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    clip_ = std::move(clip);
    statesBuilt_ = false;
}

void Animation::SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

// The pointer refers to an element of states_, so do not hold it across a rebuild or RemoveClip,
// which move or destroy the elements.
AnimationState* Animation::Find(std::string_view name) const {
    EnsureStates();
    for (AnimationState& s : states_) {
        if (s.name() == name) return &s;
    }
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) { return Find(name); }

int Animation::GetClipCount() const {
    EnsureStates();
    return static_cast<int>(states_.size());
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) return;
    for (auto& entry : added_) {
        if (entry.first == name) {
            entry.second = std::move(clip);
            statesBuilt_ = false;
            return;
        }
    }
    added_.emplace_back(std::move(name), std::move(clip));
    statesBuilt_ = false;
}

void Animation::RemoveClip(std::string_view name) {
    EnsureStates();
    added_.erase(std::remove_if(added_.begin(), added_.end(), [&](const auto& e) { return e.first == name; }),
                 added_.end());
    states_.erase(std::remove_if(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name() == name; }),
                  states_.end());
}

bool Animation::Play() {
    const std::shared_ptr<AnimationClip>& c = clip();
    if (!c) return false;
    for (const AnimationState& s : states_) {
        if (s.clip() == c) return Play(s.name());
    }
    return false;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = Find(name);
    if (target == nullptr) {
        Debug::LogWarning("The animation state " + std::string(name) +
                          " could not be played because it couldn't be found!");
        return false;
    }
    // The target's time_ is left alone. Stop and the end of a Once clip have already set it to 0,
    // so a clip played again after them begins at its start.
    for (AnimationState& s : states_) {
        if (&s != target && s.enabled_) {
            s.enabled_ = false;
            s.time_ = 0.0;
        }
    }
    target->enabled_ = true;
    return true;
}

void Animation::Stop() {
    EnsureStates();
    for (AnimationState& s : states_) {
        s.enabled_ = false;
        s.time_ = 0.0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) {
        s->enabled_ = false;
        s->time_ = 0.0;
    }
}

void Animation::Rewind() {
    EnsureStates();
    for (AnimationState& s : states_) s.time_ = 0.0;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = Find(name)) s->time_ = 0.0;
}

bool Animation::isPlaying() const {
    EnsureStates();
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled(); });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s != nullptr && s->enabled();
}

void Animation::Step(float deltaTime) {
    EnsureStates();
    for (AnimationState& s : states_) {
        if (!s.enabled_) continue;
        s.time_ += static_cast<double>(deltaTime) * static_cast<double>(s.speed_);
        const double length = s.clip()->length();
        // Position in clip lengths: 3 s into a 2 s clip gives 1.5. The clip's own checks keep the
        // length above 0, so the division is defined.
        const double n = s.time_ / length;
        float t = 0.0f;
        switch (EffectiveWrap(s, wrapMode_)) {
            // Using floor instead of truncation also handles negative time, from a negative speed:
            // n = 2.25 gives 0.25 and n = -0.25 gives 0.75.
            case WrapMode::Loop: t = static_cast<float>(n - std::floor(n)); break;
            // One round trip spans two lengths. n = 1.25 gives p = 1.25 and t = 0.75 on the way
            // back; n = 2.5 gives p = 0.5, forward again.
            case WrapMode::PingPong: {
                const double p = n - 2.0 * std::floor(n / 2.0);  // [0, 2)
                t = static_cast<float>(p <= 1.0 ? p : 2.0 - p);
                break;
            }
            // Only the position is clamped. The state stays enabled and time_ keeps growing, so
            // the end pose is added again on every step.
            case WrapMode::ClampForever: t = static_cast<float>(std::clamp(n, 0.0, 1.0)); break;
            default:  // Once
                t = static_cast<float>(std::clamp(n, 0.0, 1.0));
                // A state that ends here still adds its end pose below, and is skipped from the
                // next step on. Time below 0 means backward playback has passed the start, so it
                // ends on pose 0.
                if (s.time_ >= length - kEndTolerance || s.time_ < 0.0) {
                    t = s.time_ < 0.0 ? 0.0f : 1.0f;
                    s.enabled_ = false;
                    s.time_ = 0.0;
                }
                break;
        }
        poses_.Add(s.clip()->poses(), t, s.weight_);
    }
    // One Apply after the loop, so states playing together hand in all their weighted poses before
    // the transform is written.
    if (poses_.HasPending()) poses_.Apply(*transform(), gameObject()->name());
}

}  // namespace engine
