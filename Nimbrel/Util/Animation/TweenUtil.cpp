/*
 * Drives timed changes of position, rotation, scale and colour as coroutine jobs run by
 * UpdateService. A shortcut checks its target, builds a job with the start and end state, and
 * passes it to Start, which validates the clock and duration and registers the TweenJob routine.
 * On each step that routine turns elapsed clock time into a ratio, folds it for yoyo and bends it
 * by a curve where asked, and gives it to the job. The caller gets a Token with the job's key,
 * through which the tween can be queried or stopped.
 */
#include "Nimbrel/Util/Animation/TweenUtil.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "Nimbrel/Util/UpdateService.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Velmora::Util {

// Shared exception objects: each throw copies one. The job helpers of the shortcuts further down
// throw them too.
const std::invalid_argument TweenUtil::Except_JobNull("TweenUtil : job is null");
const std::invalid_argument TweenUtil::Except_ToNull("TweenUtil : to is null");
const std::invalid_argument TweenUtil::Except_FromNull("TweenUtil : form is null");
const std::invalid_argument TweenUtil::Except_InterpolateNull("TweenUtil : interpolate is null");

// GetTimer indexes this table with the TimeType value, so the order here decides which clock each
// value selects, and reordering it would change the time base of existing callers without an
// error. Only function pointers are stored; a clock is read when its entry is called.
const std::array<TweenUtil::Timer, 5> TweenUtil::TIME = {
    &engine::Time::timeAsDouble,
    &engine::Time::unscaledTimeAsDouble,
    &engine::Time::fixedTimeAsDouble,
    &engine::Time::fixedUnscaledTimeAsDouble,
    &engine::Time::realtimeSinceStartupAsDouble,
};

// ---- Token ----

bool TweenUtil::Token::IsValid() const { return value_ != 0 && UpdateService::ContainsJob(value_); }

// Key 0 is what Start returns when it refuses a tween, so such a token is answered with false and
// UpdateService is not asked.
bool TweenUtil::Token::Stop() const { return value_ != 0 && UpdateService::RemoveJob(value_); }

// ---- Params ----

TweenUtil::Params::Params(TimeType timeType_) : timeType(timeType_) { secBegin = GetTimer()(); }

// Takes the begin time as given and does not touch the clock, so a bad timeType goes unnoticed
// until GetTimer runs, in Start at the latest. The constructor without a begin time throws at
// once.
TweenUtil::Params::Params(TimeType timeType_, double secBegin_) : timeType(timeType_), secBegin(secBegin_) {}

// Uses only the token's clock: the new tween begins now, not when the token's tween began.
TweenUtil::Params::Params(const Token& token) : Params(token.TypeTime()) {}

// The offset is added to the current clock reading. With secOffset -0.5 and a duration of 2, the
// first step still sets ratio 0, and the next one continues at 0.25 or a little more.
TweenUtil::Params::Params(const Token& token, float secOffset) : Params(token.TypeTime()) { secBegin += secOffset; }

// The cast to a wide signed integer lets one test catch negative values as well as values past the
// table, before the index is used.
TweenUtil::Timer TweenUtil::Params::GetTimer() const {
    const auto index = static_cast<std::int64_t>(timeType);
    if (index < 0 || index >= static_cast<std::int64_t>(TIME.size())) {
        throw std::out_of_range("TweenUtil : time type " + std::to_string(index) + " is out of range");
    }
    return TIME[static_cast<std::size_t>(index)];
}

// Reads the clock again, for settings prepared some time before they are used. The return value is
// a copy: in a chain, later calls change that copy and not the object the chain began with, so the
// result of the chain is the one to use.
TweenUtil::Params TweenUtil::Params::SetBeginNow() {
    secBegin = GetTimer()();
    return *this;
}

// The curve is copied once, so the caller's curve need not outlive this call. The copy sits behind
// a shared pointer, which lets each copy of Params, and of the function inside it, use the same
// curve object.
TweenUtil::Params TweenUtil::Params::SetCurve(const engine::AnimationCurve& curve) {
    auto shared = std::make_shared<const engine::AnimationCurve>(curve);
    timeModular = [shared](float ratio) { return shared->Evaluate(ratio); };
    return *this;
}

// Builds the settings for the overloads that take only isYoyo and secDuration: the Scale clock,
// beginning at the moment of this call, with no curve set here.
TweenUtil::Params TweenUtil::QuickParams(bool isYoyo, double secDuration) {
    Params args(TimeType::Scale);
    args.isYoyo = isYoyo;
    args.secDuration = secDuration;
    return args;
}

// ---- generic entry points ----

TweenUtil::Token TweenUtil::TweenManual(std::unique_ptr<ITweenJob> job, bool isYoyo, float secDuration,
                                        DoneCallback doneCallback) {
    // The Params argument picks the overload below, so this is a forward and not a recursion;
    // ownership of the job moves along with it.
    return TweenManual(std::move(job), QuickParams(isYoyo, secDuration), std::move(doneCallback));
}

TweenUtil::Token TweenUtil::TweenManual(std::unique_ptr<ITweenJob> job, const Params& args, DoneCallback doneCallback) {
    // Tested here because TweenJob calls through the pointer without testing it.
    if (!job) throw Except_JobNull;
    return Start(false, std::move(job), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopManual(std::unique_ptr<ITweenJob> job, bool isYoyo, float secDuration,
                                       DoneCallback doneCallback) {
    return LoopManual(std::move(job), QuickParams(isYoyo, secDuration), std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopManual(std::unique_ptr<ITweenJob> job, const Params& args, DoneCallback doneCallback) {
    if (!job) throw Except_JobNull;
    // Unlike the Loop shortcuts, a loop started here can carry a done callback. Its routine has no
    // end time and finishes by itself only when the job turns invalid.
    return Start(true, std::move(job), args, std::move(doneCallback));
}

// ---- the routine ----

TweenUtil::Token TweenUtil::Start(bool isLoop, std::unique_ptr<ITweenJob> job, const Params& args,
                                  DoneCallback doneCallback) {
    args.GetTimer();  // a bad clock fails before anything is registered
    // A NaN duration never ends a one-shot; a loop divides by its duration.
    if (std::isnan(args.secDuration) || (isLoop && args.secDuration == 0.0)) {
        // These durations are logged and not thrown, so a caller has to ask the token whether the
        // tween runs. A one-shot with a zero or negative duration passes this test, and its first
        // step already lands on the final state.
        engine::Debug::LogError(
            std::string("[TweenUtil - TweenJob] secDuration is ") + (std::isnan(args.secDuration) ? "NaN" : "0") +
            (isLoop ? " : a loop needs a non-zero duration" : " : the tween never ends") + ", nothing is started");
        // The token still carries the clock type and begin time, so it can seed another Params
        // even though no job stands behind it.
        return Token(0, args.timeType, args.secBegin);
    }
    // The routine takes ownership of the job and its own copy of args, so neither depends on the
    // caller's objects after this call. UpdateService receives the done callback together with the
    // routine, and the key it returns is what the token later uses to look up or remove the job.
    const int key = UpdateService::AddJob(TweenJob(isLoop, std::move(job), args), std::move(doneCallback));
    return Token(key, args.timeType, args.secBegin);
}

// Both job and args are taken by value so that they live in the coroutine frame; a reference would
// dangle when the routine is resumed after Start has returned. The frame owns the job, which is
// destroyed along with it.
engine::Routine TweenUtil::TweenJob(bool isLoop, std::unique_ptr<ITweenJob> job, Params args) {
    const Timer timer = args.GetTimer();
    // Moved out of the routine's own copy of args, so the caller's settings keep their function.
    const TimeModular modular = std::move(args.timeModular);
    const bool yoyo = args.isYoyo;
    // The captured locals live in the coroutine frame beside the lambda, so the references stay
    // valid across each co_yield.
    auto set = [&](float ratio) {
        // Folding comes before the curve, so the way back retraces the way out. At ratio 0.75 the
        // fold gives 0.5, and the curve is evaluated at 0.5 just as it is at ratio 0.25. In the
        // other order the curve would run once over the whole period and its result would be
        // folded.
        if (yoyo) ratio = Yoyo(ratio);
        if (modular) ratio = modular(ratio);
        job->Set(ratio);
    };

    // The first step runs at secBegin whatever the clock says: ratio 0.
    double now = args.secBegin;
    if (!isLoop) {
        // Kept in double, because clock values grow large and single precision would lose the
        // small differences between steps.
        const double secDone = args.secBegin + args.secDuration;
        for (;;) {
            // Tested before the ratio is formed, so a late step does not overshoot: with a
            // duration of 1 and a step at 1.02 seconds the job gets its final state and not ratio
            // 1.02. A zero duration also ends here on the first pass and never reaches the
            // division.
            if (now >= secDone) {
                // The target may have gone since the last step, so the job is asked again before
                // the final write; the routine finishes normally either way.
                if (!job->IsInvalid()) {
                    // A yoyo ends where it began, so its final state is the start. Both calls
                    // bypass the curve, so the tween settles on the stored state even when the
                    // curve does not lead exactly there.
                    if (yoyo) {
                        job->SetStart();
                    } else {
                        job->SetEnd();
                    }
                }
                co_return;
            }
            // A vanished target ends the tween quietly, through a plain co_return like a completed
            // one, but without SetStart or SetEnd.
            if (job->IsInvalid()) co_return;
            set(static_cast<float>((now - args.secBegin) / args.secDuration));
            // Gives control back until the next step. The clock has to be read after this line,
            // since a value taken before it would be one step old.
            co_yield nullptr;
            now = timer();
        }
    }
    // A loop has no finishing branch: it runs until the job turns invalid or is removed from
    // outside, for instance with Token::Stop. Neither SetStart nor SetEnd is called, so the target
    // stays where the last step put it.
    for (;;) {
        // Asked before each Set because the target can disappear while the routine is suspended.
        if (job->IsInvalid()) co_return;
        set(Repeat(now - args.secBegin, args.secDuration));
        co_yield nullptr;
        now = timer();
    }
}

// Folds 0..1 into a rise and a fall: 0 gives 0, 0.25 gives 0.5, 0.5 gives 1, 0.75 gives 0.5 and 1
// gives 0. One duration thus covers both directions, and with secDuration 2 the turning point
// comes after 1 second.
float TweenUtil::Yoyo(float t) { return 1.0f - std::fabs(t + t - 1.0f); }

// Gives the position inside the current period: t = 5 with length 2 leaves a remainder of 1 and
// gives 0.5. At an exact multiple of the length the remainder is 0, so the period starts over. A
// zero length would give NaN, which Start rules out for loops.
float TweenUtil::Repeat(double t, double length) { return static_cast<float>(std::fmod(t, length) / length); }

// ---- the jobs of the shortcuts ----
// Each checks `to` first, then `from`, and reads the start state now.

namespace {

using Job = std::unique_ptr<TweenUtil::ITweenJob>;

// Throws before a job exists, so a null target never reaches UpdateService.
engine::Transform* TargetOf(engine::Component* to) {
    if (to == nullptr) throw TweenUtil::Except_ToNull;
    return to->transform();
}

// Kept apart from TargetOf so that the exception tells which of the two arguments was null.
engine::Transform* SourceOf(engine::Component* from) {
    if (from == nullptr) throw TweenUtil::Except_FromNull;
    return from->transform();
}

// Only the direction matters, so callers pass the plain difference of two points; Vector3::up
// fixes the roll around it. The two points have to differ, as a zero vector names no facing.
engine::Quaternion LookAlong(const engine::Vector3& direction) {
    return engine::Quaternion::LookRotation(direction, engine::Vector3::up());
}

// Despite its name, `from` supplies the destination: `to` travels from its own position to where
// `from` is at this moment. That position is read once, so later movement of `from` is not
// followed.
Job MakePositionJob(engine::Component* to, engine::Component* from) {
    engine::Transform* t = TargetOf(to);
    engine::Transform* f = SourceOf(from);
    return std::make_unique<TweenUtil::WorldPositionJob>(t, t->position(), f->position());
}
// The start is the position at the time of the call and not at the first step, so a move made in
// between does not shift the path.
Job MakePositionJob(engine::Component* to, const engine::Vector3& end) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::WorldPositionJob>(t, t->position(), end);
}
// With an explicit start the current position is not read, and the path begins at `start` wherever
// the target is.
Job MakePositionJob(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end) {
    return std::make_unique<TweenUtil::WorldPositionJob>(TargetOf(to), start, end);
}

// Start and end are in the parent's space here, whereas MakePositionJob works with world
// coordinates.
Job MakeLocalPositionJob(engine::Component* to, const engine::Vector3& end) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::LocalPositionJob>(t, t->localPosition(), end);
}
Job MakeLocalPositionJob(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end) {
    return std::make_unique<TweenUtil::LocalPositionJob>(TargetOf(to), start, end);
}

// The facing is worked out once from the two current positions: with `to` at (0, 0, 0) and `from`
// at (0, 0, 5) the direction is (0, 0, 5). If either object moves during the tween, the end
// rotation stays as computed here.
Job MakeLookAtJob(engine::Component* to, engine::Component* from) {
    engine::Transform* t = TargetOf(to);
    engine::Transform* f = SourceOf(from);
    return std::make_unique<TweenUtil::WorldRotationJob>(t, t->rotation(), LookAlong(f->position() - t->position()));
}
// Here `from` is a world point to face and not a direction; subtracting the target's position
// makes it one.
Job MakeLookAtJob(engine::Component* to, const engine::Vector3& from) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::WorldRotationJob>(t, t->rotation(), LookAlong(from - t->position()));
}

// The point has to be in the parent's space, because localPosition is subtracted from it and the
// result serves as a local rotation. A world point fits only when the parent adds no transform of
// its own.
Job MakeLocalLookAtJob(engine::Component* to, const engine::Vector3& from) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::LocalRotationJob>(t, t->localRotation(), LookAlong(from - t->localPosition()));
}

// The start is read as Euler angles so that both ends reach the job in the same form as `end`.
Job MakeRotationJob(engine::Component* to, const engine::Vector3& end) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::WorldRotationJob>(t, t->eulerAngles(), end);
}
Job MakeRotationJob(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end) {
    return std::make_unique<TweenUtil::WorldRotationJob>(TargetOf(to), start, end);
}
// Pairs the quaternion `end` with a quaternion start, so this helper makes no detour through Euler
// angles.
Job MakeRotationJob(engine::Component* to, const engine::Quaternion& end) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::WorldRotationJob>(t, t->rotation(), end);
}
Job MakeRotationJob(engine::Component* to, const engine::Quaternion& start, const engine::Quaternion& end) {
    return std::make_unique<TweenUtil::WorldRotationJob>(TargetOf(to), start, end);
}

// The start comes from localEulerAngles, so `end` has to be given relative to the parent.
Job MakeLocalRotationJob(engine::Component* to, const engine::Vector3& end) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::LocalRotationJob>(t, t->localEulerAngles(), end);
}
Job MakeLocalRotationJob(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end) {
    return std::make_unique<TweenUtil::LocalRotationJob>(TargetOf(to), start, end);
}
// Reads localRotation and not rotation, since mixing a world start with a local end would give a
// wrong path under a rotated parent.
Job MakeLocalRotationJob(engine::Component* to, const engine::Quaternion& end) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::LocalRotationJob>(t, t->localRotation(), end);
}
Job MakeLocalRotationJob(engine::Component* to, const engine::Quaternion& start, const engine::Quaternion& end) {
    return std::make_unique<TweenUtil::LocalRotationJob>(TargetOf(to), start, end);
}

// The start is localScale, so `end` is a local scale too, and the scale of a parent still applies
// on top of it.
Job MakeScaleJob(engine::Component* to, const engine::Vector3& end) {
    engine::Transform* t = TargetOf(to);
    return std::make_unique<TweenUtil::ScaleJob>(t, t->localScale(), end);
}
Job MakeScaleJob(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end) {
    return std::make_unique<TweenUtil::ScaleJob>(TargetOf(to), start, end);
}

// Colour targets are tested here and not through TargetOf, since the job needs the object itself
// and not its transform. The test has to come before color() is read from `to`.
Job MakeColorJob(const std::shared_ptr<engine::Material>& to, const engine::Color& end) {
    if (to == nullptr) throw TweenUtil::Except_ToNull;
    return std::make_unique<TweenUtil::MaterialColorJob>(to, to->color(), end);
}
// An explicit start skips the read of the current colour, but the null test stays, so the error
// arises at this call and not at the first step.
Job MakeColorJob(const std::shared_ptr<engine::Material>& to, const engine::Color& start, const engine::Color& end) {
    if (to == nullptr) throw TweenUtil::Except_ToNull;
    return std::make_unique<TweenUtil::MaterialColorJob>(to, start, end);
}
// The renderer is passed as a bare pointer, without the shared ownership used for a material;
// TweenJob asks the job whether it is invalid before each write.
Job MakeColorJob(engine::SpriteRenderer* to, const engine::Color& end) {
    if (to == nullptr) throw TweenUtil::Except_ToNull;
    return std::make_unique<TweenUtil::SpriteColorJob>(to, to->color(), end);
}
Job MakeColorJob(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end) {
    if (to == nullptr) throw TweenUtil::Except_ToNull;
    return std::make_unique<TweenUtil::SpriteColorJob>(to, start, end);
}
// The three kinds of colour target have separate overloads because each one needs its own job
// type.
Job MakeColorJob(engine::Graphic* to, const engine::Color& end) {
    if (to == nullptr) throw TweenUtil::Except_ToNull;
    return std::make_unique<TweenUtil::GraphicColorJob>(to, to->color(), end);
}
Job MakeColorJob(engine::Graphic* to, const engine::Color& start, const engine::Color& end) {
    if (to == nullptr) throw TweenUtil::Except_ToNull;
    return std::make_unique<TweenUtil::GraphicColorJob>(to, start, end);
}

}  // namespace

// ---- shortcuts ----

TweenUtil::Token TweenUtil::TweenPosition(engine::Component* to, engine::Component* from, bool isYoyo,
                                          double secDuration, DoneCallback doneCallback) {
    // The short form: QuickParams reads the clock at this call, and its result then selects the
    // overload below. The same pair of a short and a full form repeats through the shortcuts that
    // follow.
    return TweenPosition(to, from, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenPosition(engine::Component* to, engine::Component* from, const Params& args,
                                          DoneCallback doneCallback) {
    // The job is built before Start runs, so a null object throws first, even when args also holds
    // an unusable clock or duration.
    return Start(false, MakePositionJob(to, from), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenPosition(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                          double secDuration, DoneCallback doneCallback) {
    return TweenPosition(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenPosition(engine::Component* to, const engine::Vector3& end, const Params& args,
                                          DoneCallback doneCallback) {
    return Start(false, MakePositionJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenPosition(engine::Component* to, const engine::Vector3& start,
                                          const engine::Vector3& end, bool isYoyo, double secDuration,
                                          DoneCallback doneCallback) {
    return TweenPosition(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenPosition(engine::Component* to, const engine::Vector3& start,
                                          const engine::Vector3& end, const Params& args, DoneCallback doneCallback) {
    // With both ends given, repeated calls follow the same path, while the form with only `end`
    // starts from wherever the last tween left the target.
    return Start(false, MakePositionJob(to, start, end), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopPosition(engine::Component* to, engine::Component* from, bool isYoyo,
                                         double secDuration) {
    return LoopPosition(to, from, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopPosition(engine::Component* to, engine::Component* from, const Params& args) {
    // The Loop shortcuts pass no callback, as a loop has no completion time; the returned token is
    // the means to stop it. Without yoyo the ratio falls from just below 1 to 0 at each new
    // period, so the target jumps back to the start.
    return Start(true, MakePositionJob(to, from), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopPosition(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                         double secDuration) {
    return LoopPosition(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopPosition(engine::Component* to, const engine::Vector3& end, const Params& args) {
    // The start is captured once, so each period runs between the same two positions although the
    // target has moved since.
    return Start(true, MakePositionJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopPosition(engine::Component* to, const engine::Vector3& start,
                                         const engine::Vector3& end, bool isYoyo, double secDuration) {
    return LoopPosition(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopPosition(engine::Component* to, const engine::Vector3& start,
                                         const engine::Vector3& end, const Params& args) {
    // Set isYoyo in args for a path without a jump: the ratio then comes back to 0 by the end of
    // each period.
    return Start(true, MakePositionJob(to, start, end), args, nullptr);
}

TweenUtil::Token TweenUtil::TweenLocalPosition(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                               double secDuration, DoneCallback doneCallback) {
    return TweenLocalPosition(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalPosition(engine::Component* to, const engine::Vector3& end, const Params& args,
                                               DoneCallback doneCallback) {
    // For a child of a parent at (10, 0, 0) without rotation or scale, an `end` of (1, 0, 0) means
    // the world position (11, 0, 0).
    return Start(false, MakeLocalPositionJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalPosition(engine::Component* to, const engine::Vector3& start,
                                               const engine::Vector3& end, bool isYoyo, double secDuration,
                                               DoneCallback doneCallback) {
    return TweenLocalPosition(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalPosition(engine::Component* to, const engine::Vector3& start,
                                               const engine::Vector3& end, const Params& args,
                                               DoneCallback doneCallback) {
    return Start(false, MakeLocalPositionJob(to, start, end), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopLocalPosition(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                              double secDuration) {
    return LoopLocalPosition(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLocalPosition(engine::Component* to, const engine::Vector3& end, const Params& args) {
    // Both ends stay relative to the parent, so the loop suits objects whose parent moves while it
    // runs.
    return Start(true, MakeLocalPositionJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopLocalPosition(engine::Component* to, const engine::Vector3& start,
                                              const engine::Vector3& end, bool isYoyo, double secDuration) {
    return LoopLocalPosition(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLocalPosition(engine::Component* to, const engine::Vector3& start,
                                              const engine::Vector3& end, const Params& args) {
    return Start(true, MakeLocalPositionJob(to, start, end), args, nullptr);
}

TweenUtil::Token TweenUtil::TweenLookAt(engine::Component* to, engine::Component* from, bool isYoyo, double secDuration,
                                        DoneCallback doneCallback) {
    return TweenLookAt(to, from, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLookAt(engine::Component* to, engine::Component* from, const Params& args,
                                        DoneCallback doneCallback) {
    // The job receives only the finished rotation and keeps no link to `from`, so that object may
    // be destroyed during the tween.
    return Start(false, MakeLookAtJob(to, from), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLookAt(engine::Component* to, const engine::Vector3& from, bool isYoyo,
                                        double secDuration, DoneCallback doneCallback) {
    return TweenLookAt(to, from, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLookAt(engine::Component* to, const engine::Vector3& from, const Params& args,
                                        DoneCallback doneCallback) {
    // Pass a position to face. A direction or a set of Euler angles has the same type and would
    // compile, but would be taken for a point.
    return Start(false, MakeLookAtJob(to, from), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopLookAt(engine::Component* to, engine::Component* from, bool isYoyo,
                                       double secDuration) {
    return LoopLookAt(to, from, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLookAt(engine::Component* to, engine::Component* from, const Params& args) {
    // Looping does not turn this into tracking: the facing is computed once, and each period
    // replays the same turn.
    return Start(true, MakeLookAtJob(to, from), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopLookAt(engine::Component* to, const engine::Vector3& from, bool isYoyo,
                                       double secDuration) {
    return LoopLookAt(to, from, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLookAt(engine::Component* to, const engine::Vector3& from, const Params& args) {
    return Start(true, MakeLookAtJob(to, from), args, nullptr);
}

TweenUtil::Token TweenUtil::TweenLocalLookAt(engine::Component* to, const engine::Vector3& from, bool isYoyo,
                                             double secDuration, DoneCallback doneCallback) {
    return TweenLocalLookAt(to, from, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalLookAt(engine::Component* to, const engine::Vector3& from, const Params& args,
                                             DoneCallback doneCallback) {
    // A sibling's localPosition can be passed directly, because it lies in the same parent space
    // as the target's. A world position has to be converted first.
    return Start(false, MakeLocalLookAtJob(to, from), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopLocalLookAt(engine::Component* to, const engine::Vector3& from, bool isYoyo,
                                            double secDuration) {
    return LoopLocalLookAt(to, from, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLocalLookAt(engine::Component* to, const engine::Vector3& from, const Params& args) {
    // With yoyo the target turns towards the point and back within one secDuration; without it the
    // turn restarts from the old rotation each period.
    return Start(true, MakeLocalLookAtJob(to, from), args, nullptr);
}

TweenUtil::Token TweenUtil::TweenRotation(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                          double secDuration, DoneCallback doneCallback) {
    return TweenRotation(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenRotation(engine::Component* to, const engine::Vector3& end, const Params& args,
                                          DoneCallback doneCallback) {
    // The vector overloads take `end` as Euler angles in world space, in the form of the target's
    // eulerAngles, which supply the start.
    return Start(false, MakeRotationJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenRotation(engine::Component* to, const engine::Vector3& start,
                                          const engine::Vector3& end, bool isYoyo, double secDuration,
                                          DoneCallback doneCallback) {
    return TweenRotation(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenRotation(engine::Component* to, const engine::Vector3& start,
                                          const engine::Vector3& end, const Params& args, DoneCallback doneCallback) {
    // With both ends given, the target's current rotation plays no part in the path.
    return Start(false, MakeRotationJob(to, start, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenRotation(engine::Component* to, const engine::Quaternion& end, bool isYoyo,
                                          double secDuration, DoneCallback doneCallback) {
    return TweenRotation(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenRotation(engine::Component* to, const engine::Quaternion& end, const Params& args,
                                          DoneCallback doneCallback) {
    // The quaternion type selects the other helper, which takes its start from rotation() and not
    // from eulerAngles().
    return Start(false, MakeRotationJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenRotation(engine::Component* to, const engine::Quaternion& start,
                                          const engine::Quaternion& end, bool isYoyo, double secDuration,
                                          DoneCallback doneCallback) {
    return TweenRotation(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenRotation(engine::Component* to, const engine::Quaternion& start,
                                          const engine::Quaternion& end, const Params& args,
                                          DoneCallback doneCallback) {
    return Start(false, MakeRotationJob(to, start, end), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopRotation(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                         double secDuration) {
    return LoopRotation(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopRotation(engine::Component* to, const engine::Vector3& end, const Params& args) {
    // The start angles are read once for the whole loop, so they do not drift from period to
    // period.
    return Start(true, MakeRotationJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopRotation(engine::Component* to, const engine::Vector3& start,
                                         const engine::Vector3& end, bool isYoyo, double secDuration) {
    return LoopRotation(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopRotation(engine::Component* to, const engine::Vector3& start,
                                         const engine::Vector3& end, const Params& args) {
    return Start(true, MakeRotationJob(to, start, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopRotation(engine::Component* to, const engine::Quaternion& end, bool isYoyo,
                                         double secDuration) {
    return LoopRotation(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopRotation(engine::Component* to, const engine::Quaternion& end, const Params& args) {
    // Without yoyo the target snaps back to the rotation it had at this call whenever a period
    // ends.
    return Start(true, MakeRotationJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopRotation(engine::Component* to, const engine::Quaternion& start,
                                         const engine::Quaternion& end, bool isYoyo, double secDuration) {
    return LoopRotation(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopRotation(engine::Component* to, const engine::Quaternion& start,
                                         const engine::Quaternion& end, const Params& args) {
    return Start(true, MakeRotationJob(to, start, end), args, nullptr);
}

TweenUtil::Token TweenUtil::TweenLocalRotation(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                               double secDuration, DoneCallback doneCallback) {
    return TweenLocalRotation(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalRotation(engine::Component* to, const engine::Vector3& end, const Params& args,
                                               DoneCallback doneCallback) {
    // World angles passed here would give a different pose under a rotated parent, since the start
    // is local.
    return Start(false, MakeLocalRotationJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalRotation(engine::Component* to, const engine::Vector3& start,
                                               const engine::Vector3& end, bool isYoyo, double secDuration,
                                               DoneCallback doneCallback) {
    return TweenLocalRotation(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalRotation(engine::Component* to, const engine::Vector3& start,
                                               const engine::Vector3& end, const Params& args,
                                               DoneCallback doneCallback) {
    return Start(false, MakeLocalRotationJob(to, start, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalRotation(engine::Component* to, const engine::Quaternion& end, bool isYoyo,
                                               double secDuration, DoneCallback doneCallback) {
    return TweenLocalRotation(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalRotation(engine::Component* to, const engine::Quaternion& end, const Params& args,
                                               DoneCallback doneCallback) {
    // Fits an `end` taken from the localRotation of an object under the same parent.
    return Start(false, MakeLocalRotationJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalRotation(engine::Component* to, const engine::Quaternion& start,
                                               const engine::Quaternion& end, bool isYoyo, double secDuration,
                                               DoneCallback doneCallback) {
    return TweenLocalRotation(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenLocalRotation(engine::Component* to, const engine::Quaternion& start,
                                               const engine::Quaternion& end, const Params& args,
                                               DoneCallback doneCallback) {
    // The caller fixes both ends, so the tween can be stopped and started anew without changing
    // its path.
    return Start(false, MakeLocalRotationJob(to, start, end), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopLocalRotation(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                              double secDuration) {
    return LoopLocalRotation(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLocalRotation(engine::Component* to, const engine::Vector3& end, const Params& args) {
    return Start(true, MakeLocalRotationJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopLocalRotation(engine::Component* to, const engine::Vector3& start,
                                              const engine::Vector3& end, bool isYoyo, double secDuration) {
    return LoopLocalRotation(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLocalRotation(engine::Component* to, const engine::Vector3& start,
                                              const engine::Vector3& end, const Params& args) {
    return Start(true, MakeLocalRotationJob(to, start, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopLocalRotation(engine::Component* to, const engine::Quaternion& end, bool isYoyo,
                                              double secDuration) {
    return LoopLocalRotation(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLocalRotation(engine::Component* to, const engine::Quaternion& end,
                                              const Params& args) {
    // The rotation at this call is the start of each period. If other code turns the object during
    // the loop, the next step still works from the stored ends.
    return Start(true, MakeLocalRotationJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopLocalRotation(engine::Component* to, const engine::Quaternion& start,
                                              const engine::Quaternion& end, bool isYoyo, double secDuration) {
    return LoopLocalRotation(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopLocalRotation(engine::Component* to, const engine::Quaternion& start,
                                              const engine::Quaternion& end, const Params& args) {
    return Start(true, MakeLocalRotationJob(to, start, end), args, nullptr);
}

TweenUtil::Token TweenUtil::TweenScale(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                       double secDuration, DoneCallback doneCallback) {
    return TweenScale(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenScale(engine::Component* to, const engine::Vector3& end, const Params& args,
                                       DoneCallback doneCallback) {
    // For a pulse that returns to its own size, set isYoyo: the tween then finishes with SetStart,
    // which stands for the scale read at this call.
    return Start(false, MakeScaleJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenScale(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                       bool isYoyo, double secDuration, DoneCallback doneCallback) {
    return TweenScale(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenScale(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                       const Params& args, DoneCallback doneCallback) {
    // The start need not match the current scale: an object that grows from nothing takes a zero
    // `start` and its normal scale as `end`.
    return Start(false, MakeScaleJob(to, start, end), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopScale(engine::Component* to, const engine::Vector3& end, bool isYoyo,
                                      double secDuration) {
    return LoopScale(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopScale(engine::Component* to, const engine::Vector3& end, const Params& args) {
    // The scale read here is the base of the loop. A second loop started while the first is in
    // mid-swell takes the swollen scale as its start, so stop the old one and restore the scale
    // first.
    return Start(true, MakeScaleJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopScale(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                      bool isYoyo, double secDuration) {
    return LoopScale(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopScale(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                      const Params& args) {
    // The loop does not depend on the scale at this call, which matters when an earlier tween was
    // stopped half way.
    return Start(true, MakeScaleJob(to, start, end), args, nullptr);
}

TweenUtil::Token TweenUtil::TweenColor(const std::shared_ptr<engine::Material>& to, const engine::Color& end,
                                       bool isYoyo, double secDuration, DoneCallback doneCallback) {
    return TweenColor(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(const std::shared_ptr<engine::Material>& to, const engine::Color& end,
                                       const Params& args, DoneCallback doneCallback) {
    // The tween works on the material itself, so whatever is drawn with that same material changes
    // colour together.
    return Start(false, MakeColorJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(const std::shared_ptr<engine::Material>& to, const engine::Color& start,
                                       const engine::Color& end, bool isYoyo, double secDuration,
                                       DoneCallback doneCallback) {
    return TweenColor(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(const std::shared_ptr<engine::Material>& to, const engine::Color& start,
                                       const engine::Color& end, const Params& args, DoneCallback doneCallback) {
    return Start(false, MakeColorJob(to, start, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(engine::SpriteRenderer* to, const engine::Color& end, bool isYoyo,
                                       double secDuration, DoneCallback doneCallback) {
    return TweenColor(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(engine::SpriteRenderer* to, const engine::Color& end, const Params& args,
                                       DoneCallback doneCallback) {
    // The start comes from the renderer's own color() and not from a material, which sets this
    // overload apart from the one above.
    return Start(false, MakeColorJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end,
                                       bool isYoyo, double secDuration, DoneCallback doneCallback) {
    return TweenColor(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end,
                                       const Params& args, DoneCallback doneCallback) {
    // For a pure fade, give both colours the same red, green and blue and let only alpha differ.
    return Start(false, MakeColorJob(to, start, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(engine::Graphic* to, const engine::Color& end, bool isYoyo, double secDuration,
                                       DoneCallback doneCallback) {
    return TweenColor(to, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(engine::Graphic* to, const engine::Color& end, const Params& args,
                                       DoneCallback doneCallback) {
    // With yoyo and secDuration 0.2 this makes a flash: the turning point comes after 0.1 seconds,
    // and the tween finishes on the colour read at this call.
    return Start(false, MakeColorJob(to, end), args, std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(engine::Graphic* to, const engine::Color& start, const engine::Color& end,
                                       bool isYoyo, double secDuration, DoneCallback doneCallback) {
    return TweenColor(to, start, end, QuickParams(isYoyo, secDuration), std::move(doneCallback));
}
TweenUtil::Token TweenUtil::TweenColor(engine::Graphic* to, const engine::Color& start, const engine::Color& end,
                                       const Params& args, DoneCallback doneCallback) {
    return Start(false, MakeColorJob(to, start, end), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopColor(const std::shared_ptr<engine::Material>& to, const engine::Color& end,
                                      bool isYoyo, double secDuration) {
    return LoopColor(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopColor(const std::shared_ptr<engine::Material>& to, const engine::Color& end,
                                      const Params& args) {
    // With secDuration 3 and no yoyo, the ratio 4.5 seconds after the begin is 0.5, the middle of
    // the second period.
    return Start(true, MakeColorJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopColor(const std::shared_ptr<engine::Material>& to, const engine::Color& start,
                                      const engine::Color& end, bool isYoyo, double secDuration) {
    return LoopColor(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopColor(const std::shared_ptr<engine::Material>& to, const engine::Color& start,
                                      const engine::Color& end, const Params& args) {
    // Stopping the loop does not restore the colour, since TweenJob has no step that runs on
    // removal; a caller that wants the old colour back has to set it.
    return Start(true, MakeColorJob(to, start, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopColor(engine::SpriteRenderer* to, const engine::Color& end, bool isYoyo,
                                      double secDuration) {
    return LoopColor(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopColor(engine::SpriteRenderer* to, const engine::Color& end, const Params& args) {
    // Each call samples the colour anew, so a restart in mid-fade narrows the range: a loop from
    // alpha 1 to 0, restarted at 0.5, runs from 0.5 to 0.
    return Start(true, MakeColorJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopColor(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end,
                                      bool isYoyo, double secDuration) {
    return LoopColor(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopColor(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end,
                                      const Params& args) {
    // Fixed colours keep the range the same across restarts.
    return Start(true, MakeColorJob(to, start, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopColor(engine::Graphic* to, const engine::Color& end, bool isYoyo, double secDuration) {
    return LoopColor(to, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopColor(engine::Graphic* to, const engine::Color& end, const Params& args) {
    // A null graphic throws before anything is registered, so no token is left to stop after the
    // exception.
    return Start(true, MakeColorJob(to, end), args, nullptr);
}
TweenUtil::Token TweenUtil::LoopColor(engine::Graphic* to, const engine::Color& start, const engine::Color& end,
                                      bool isYoyo, double secDuration) {
    return LoopColor(to, start, end, QuickParams(isYoyo, secDuration));
}
TweenUtil::Token TweenUtil::LoopColor(engine::Graphic* to, const engine::Color& start, const engine::Color& end,
                                      const Params& args) {
    // The loop ends by itself once the job reports that it is invalid, so the token is needed only
    // to stop it earlier or to ask whether it still runs.
    return Start(true, MakeColorJob(to, start, end), args, nullptr);
}

}  // namespace Velmora::Util
