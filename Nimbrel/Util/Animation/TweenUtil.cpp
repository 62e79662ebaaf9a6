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

const std::invalid_argument TweenUtil::Except_JobNull("TweenUtil : job is null");
const std::invalid_argument TweenUtil::Except_ToNull("TweenUtil : to is null");
const std::invalid_argument TweenUtil::Except_FromNull("TweenUtil : form is null");
const std::invalid_argument TweenUtil::Except_InterpolateNull("TweenUtil : interpolate is null");

const std::array<TweenUtil::Timer, 5> TweenUtil::TIME = {
    &engine::Time::timeAsDouble,
    &engine::Time::unscaledTimeAsDouble,
    &engine::Time::fixedTimeAsDouble,
    &engine::Time::fixedUnscaledTimeAsDouble,
    &engine::Time::realtimeSinceStartupAsDouble,
};

// ---- Token ----

bool TweenUtil::Token::IsValid() const { return value_ != 0 && UpdateService::ContainsJob(value_); }

bool TweenUtil::Token::Stop() const { return value_ != 0 && UpdateService::RemoveJob(value_); }

// ---- Params ----

TweenUtil::Params::Params(TimeType timeType_) : timeType(timeType_) { secBegin = GetTimer()(); }

TweenUtil::Params::Params(TimeType timeType_, double secBegin_) : timeType(timeType_), secBegin(secBegin_) {}

TweenUtil::Params::Params(const Token& token) : Params(token.TypeTime()) {}

TweenUtil::Params::Params(const Token& token, float secOffset) : Params(token.TypeTime()) { secBegin += secOffset; }

TweenUtil::Timer TweenUtil::Params::GetTimer() const {
    const auto index = static_cast<std::int64_t>(timeType);
    if (index < 0 || index >= static_cast<std::int64_t>(TIME.size())) {
        throw std::out_of_range("TweenUtil : time type " + std::to_string(index) + " is out of range");
    }
    return TIME[static_cast<std::size_t>(index)];
}

TweenUtil::Params TweenUtil::Params::SetBeginNow() {
    secBegin = GetTimer()();
    return *this;
}

TweenUtil::Params TweenUtil::Params::SetCurve(const engine::AnimationCurve& curve) {
    auto shared = std::make_shared<const engine::AnimationCurve>(curve);
    timeModular = [shared](float ratio) { return shared->Evaluate(ratio); };
    return *this;
}

TweenUtil::Params TweenUtil::QuickParams(bool isYoyo, double secDuration) {
    Params args(TimeType::Scale);
    args.isYoyo = isYoyo;
    args.secDuration = secDuration;
    return args;
}

// ---- generic entry points ----

TweenUtil::Token TweenUtil::TweenManual(std::unique_ptr<ITweenJob> job, bool isYoyo, float secDuration,
                                        DoneCallback doneCallback) {
    return TweenManual(std::move(job), QuickParams(isYoyo, secDuration), std::move(doneCallback));
}

TweenUtil::Token TweenUtil::TweenManual(std::unique_ptr<ITweenJob> job, const Params& args, DoneCallback doneCallback) {
    if (!job) throw Except_JobNull;
    return Start(false, std::move(job), args, std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopManual(std::unique_ptr<ITweenJob> job, bool isYoyo, float secDuration,
                                       DoneCallback doneCallback) {
    return LoopManual(std::move(job), QuickParams(isYoyo, secDuration), std::move(doneCallback));
}

TweenUtil::Token TweenUtil::LoopManual(std::unique_ptr<ITweenJob> job, const Params& args, DoneCallback doneCallback) {
    if (!job) throw Except_JobNull;
    return Start(true, std::move(job), args, std::move(doneCallback));
}

// ---- the routine ----

TweenUtil::Token TweenUtil::Start(bool isLoop, std::unique_ptr<ITweenJob> job, const Params& args,
                                  DoneCallback doneCallback) {
    args.GetTimer();  // a bad clock fails before anything is registered
    // A NaN duration never ends a one-shot; a loop divides by its duration.
    if (std::isnan(args.secDuration) || (isLoop && args.secDuration == 0.0)) {
        engine::Debug::LogError(
            std::string("[TweenUtil - TweenJob] secDuration is ") + (std::isnan(args.secDuration) ? "NaN" : "0") +
            (isLoop ? " : a loop needs a non-zero duration" : " : the tween never ends") + ", nothing is started");
        return Token(0, args.timeType, args.secBegin);
    }
    const int key = UpdateService::AddJob(TweenJob(isLoop, std::move(job), args), std::move(doneCallback));
    return Token(key, args.timeType, args.secBegin);
}

engine::Routine TweenUtil::TweenJob(bool isLoop, std::unique_ptr<ITweenJob> job, Params args) {
    const Timer timer = args.GetTimer();
    const TimeModular modular = std::move(args.timeModular);
    const bool yoyo = args.isYoyo;
    auto set = [&](float ratio) {
        if (yoyo) ratio = Yoyo(ratio);
        if (modular) ratio = modular(ratio);
        job->Set(ratio);
    };

    // The first step runs at secBegin whatever the clock says: ratio 0.
    double now = args.secBegin;
    if (!isLoop) {
        const double secDone = args.secBegin + args.secDuration;
        for (;;) {
            if (now >= secDone) {
                if (!job->IsInvalid()) {
                    if (yoyo) {
                        job->SetStart();
                    } else {
                        job->SetEnd();
                    }
                }
                co_return;
            }
            if (job->IsInvalid()) co_return;
            set(static_cast<float>((now - args.secBegin) / args.secDuration));
            co_yield nullptr;
            now = timer();
        }
    }
    for (;;) {
        if (job->IsInvalid()) co_return;
        set(Repeat(now - args.secBegin, args.secDuration));
        co_yield nullptr;
        now = timer();
    }
}

float TweenUtil::Yoyo(float t) { return 1.0f - std::fabs(t + t - 1.0f); }

float TweenUtil::Repeat(double t, double length) { return static_cast<float>(std::fmod(t, length) / length); }

}  // namespace Velmora::Util
