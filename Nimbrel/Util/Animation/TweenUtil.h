#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace Velmora::Util {

namespace detail {

// How a job holds its target: engine objects weakly (a Ref, or a weak_ptr for
// shared assets such as materials), so that a destroyed target reads as gone
// instead of dangling; anything else by value.
template <class T>
struct TweenTarget {
    using Held = T;
    static bool IsNull(const T&) { return false; }
    static Held Hold(T to) { return to; }
    static bool IsGone(const Held&) { return false; }
    static T Get(const Held& held) { return held; }
};

template <class U>
struct TweenTarget<U*> {
    static constexpr bool kEngineObject = std::is_base_of_v<engine::Object, std::remove_cv_t<U>>;
    using Held = std::conditional_t<kEngineObject, engine::Ref<U>, U*>;
    static bool IsNull(U* to) { return to == nullptr; }
    static Held Hold(U* to) { return Held(to); }
    static bool IsGone(const Held& held) {
        if constexpr (kEngineObject) {
            return !held;
        } else {
            return held == nullptr;
        }
    }
    static U* Get(const Held& held) {
        if constexpr (kEngineObject) {
            return held.get();
        } else {
            return held;
        }
    }
};

template <class U>
struct TweenTarget<engine::Ref<U>> {
    using Held = engine::Ref<U>;
    static bool IsNull(const Held& to) { return !to; }
    static Held Hold(Held to) { return to; }
    static bool IsGone(const Held& held) { return !held; }
    static Held Get(const Held& held) { return held; }
};

template <class U>
struct TweenTarget<std::shared_ptr<U>> {
    using Held = std::weak_ptr<U>;
    static bool IsNull(const std::shared_ptr<U>& to) { return to == nullptr; }
    static Held Hold(const std::shared_ptr<U>& to) { return Held(to); }
    static bool IsGone(const Held& held) { return held.expired(); }
    static std::shared_ptr<U> Get(const Held& held) { return held.lock(); }
};

}  // namespace detail

// The kit's tween engine. A tween is a job that writes an interpolated state into
// its target, driven by a routine on the update service that reads one of five
// clocks, turns elapsed time into a ratio (folded for yoyo, reshaped by
// timeModular) and hands it to the job once per frame. Tweens are held per
// token, not per target: of two tweens on one target the newer writes last.
class TweenUtil {
public:
    enum class TimeType : std::int32_t {
        Scale = 0,         // game time
        Unscale = 1,       // unscaled game time
        FixedScale = 2,    // fixed-step time
        FixedUnscale = 3,  // unscaled fixed-step time
        Real = 4,          // real time since start-up
    };

    using Timer = double (*)();
    using DoneCallback = std::function<void(int)>;
    using TimeModular = std::function<float(float)>;

    // What a tween's entry call returns. The invalid token (value 0) is neither
    // valid nor stoppable.
    class Token {
    public:
        Token() = default;
        Token(std::int32_t value, TimeType typeTime, double secBegin)
            : value_(value), typeTime_(typeTime), secBegin_(secBegin) {}

        std::int32_t Value() const { return value_; }
        TimeType TypeTime() const { return typeTime_; }
        double SecBegin() const { return secBegin_; }

        // The update service still holds the tween.
        bool IsValid() const;
        // Ends the tween where it is, without its done callback; true if it was running.
        bool Stop() const;

    private:
        std::int32_t value_ = 0;
        TimeType typeTime_ = TimeType::Scale;
        double secBegin_ = 0.0;
    };

    struct Params {
        bool isYoyo = false;
        TimeType timeType = TimeType::Scale;
        double secBegin = 0.0;     // clock reading of ratio 0
        double secDuration = 0.0;  // seconds for ratio 0 -> 1
        TimeModular timeModular;   // reshapes the ratio after the yoyo fold; empty = as is

        // Begins now on that clock.
        explicit Params(TimeType timeType);
        Params(TimeType timeType, double secBegin);
        // Begins now (plus the offset) on the token's clock; the token's SecBegin is not used.
        explicit Params(const Token& token);
        Params(const Token& token, float secOffset);

        // Throws std::out_of_range for a TimeType outside the five clocks.
        Timer GetTimer() const;
        Params SetBeginNow();
        // Shapes the ratio with the curve (evaluated at ratios 0..1, a copy of it
        // is kept). The duration stays the caller's secDuration.
        Params SetCurve(const engine::AnimationCurve& curve);
    };

    class ITweenJob {
    public:
        virtual ~ITweenJob() = default;
        // The target is gone.
        virtual bool IsInvalid() const = 0;
        virtual void Set(float ratio) = 0;
        virtual void SetStart() = 0;
        virtual void SetEnd() = 0;
    };

    // Calls interpolate(to, ratio). An engine object (a pointer to one, a Ref or a
    // shared asset) is held weakly and the job is invalid once it is destroyed.
    template <class T>
    class ManualJob final : public ITweenJob {
    public:
        using Target = detail::TweenTarget<T>;
        using Interpolate = std::function<void(T, float)>;

        ManualJob(T to_, Interpolate interpolate_)
            : to(Target::Hold(std::move(to_))), interpolate(std::move(interpolate_)) {}

        bool IsInvalid() const override { return Target::IsGone(to); }
        void Set(float ratio) override { interpolate(Target::Get(to), ratio); }
        void SetStart() override { Set(0.0f); }
        void SetEnd() override { Set(1.0f); }

        typename Target::Held to;
        Interpolate interpolate;
    };

    // start + gap * ratio written by Derived::Write; exact start and end.
    template <class Derived, class Held, class V>
    class LerpJob : public ITweenJob {
    public:
        LerpJob(Held to_, const V& start_, const V& end_)
            : to(std::move(to_)), start(start_), end(end_), gap(end_ - start_) {}

        bool IsInvalid() const override { return IsGone(to); }
        void Set(float ratio) override { static_cast<Derived*>(this)->Write(start + gap * ratio); }
        void SetStart() override { static_cast<Derived*>(this)->Write(start); }
        void SetEnd() override { static_cast<Derived*>(this)->Write(end); }

        Held to;
        V start;
        V end;
        V gap;

    private:
        template <class U>
        static bool IsGone(const engine::Ref<U>& r) {
            return !r;
        }
        template <class U>
        static bool IsGone(const std::weak_ptr<U>& w) {
            return w.expired();
        }
    };

    class WorldPositionJob final : public LerpJob<WorldPositionJob, engine::Ref<engine::Transform>, engine::Vector3> {
    public:
        WorldPositionJob(engine::Transform* to_, const engine::Vector3& start_, const engine::Vector3& end_)
            : LerpJob(to_, start_, end_) {}
        void Write(const engine::Vector3& v) { to->SetPosition(v); }
    };

    class LocalPositionJob final : public LerpJob<LocalPositionJob, engine::Ref<engine::Transform>, engine::Vector3> {
    public:
        LocalPositionJob(engine::Transform* to_, const engine::Vector3& start_, const engine::Vector3& end_)
            : LerpJob(to_, start_, end_) {}
        void Write(const engine::Vector3& v) { to->SetLocalPosition(v); }
    };

    class ScaleJob final : public LerpJob<ScaleJob, engine::Ref<engine::Transform>, engine::Vector3> {
    public:
        ScaleJob(engine::Transform* to_, const engine::Vector3& start_, const engine::Vector3& end_)
            : LerpJob(to_, start_, end_) {}
        void Write(const engine::Vector3& v) { to->SetLocalScale(v); }
    };

    // The material's main colour. The material is held weakly: a tween does not
    // keep alive a material its renderers have let go.
    class MaterialColorJob final : public LerpJob<MaterialColorJob, std::weak_ptr<engine::Material>, engine::Color> {
    public:
        MaterialColorJob(const std::shared_ptr<engine::Material>& to_, const engine::Color& start_,
                         const engine::Color& end_)
            : LerpJob(to_, start_, end_) {}
        void Write(const engine::Color& c) {
            if (auto m = to.lock()) m->SetColor(c);
        }
    };

    class SpriteColorJob final : public LerpJob<SpriteColorJob, engine::Ref<engine::SpriteRenderer>, engine::Color> {
    public:
        SpriteColorJob(engine::SpriteRenderer* to_, const engine::Color& start_, const engine::Color& end_)
            : LerpJob(to_, start_, end_) {}
        void Write(const engine::Color& c) { to->SetColor(c); }
    };

    class GraphicColorJob final : public LerpJob<GraphicColorJob, engine::Ref<engine::Graphic>, engine::Color> {
    public:
        GraphicColorJob(engine::Graphic* to_, const engine::Color& start_, const engine::Color& end_)
            : LerpJob(to_, start_, end_) {}
        void Write(const engine::Color& c) { to->SetColor(c); }
    };

    // Writes start * Euler(gap * ratio): the turn in the start orientation's own
    // axes. Set(1) need not equal end; SetEnd writes end exactly.
    template <class Derived>
    class RotationJob : public ITweenJob {
    public:
        // Euler degrees: gap on the raw angles, so (0,0,0) -> (0,360,0) is a full turn.
        RotationJob(engine::Transform* to_, const engine::Vector3& start_, const engine::Vector3& end_)
            : to(to_),
              start(engine::Quaternion::Euler(start_)),
              end(engine::Quaternion::Euler(end_)),
              gap(end_ - start_) {}
        // Quaternions: gap between their Euler angles, each in [0, 360).
        RotationJob(engine::Transform* to_, const engine::Quaternion& start_, const engine::Quaternion& end_)
            : to(to_), start(start_), end(end_), gap(end_.eulerAngles() - start_.eulerAngles()) {}

        bool IsInvalid() const override { return !to; }
        void Set(float ratio) override {
            static_cast<Derived*>(this)->Write(start * engine::Quaternion::Euler(gap * ratio));
        }
        void SetStart() override { static_cast<Derived*>(this)->Write(start); }
        void SetEnd() override { static_cast<Derived*>(this)->Write(end); }

        engine::Ref<engine::Transform> to;
        engine::Quaternion start;
        engine::Quaternion end;
        engine::Vector3 gap;  // degrees
    };

    class WorldRotationJob final : public RotationJob<WorldRotationJob> {
    public:
        using RotationJob::RotationJob;
        void Write(const engine::Quaternion& q) { to->SetRotation(q); }
    };

    class LocalRotationJob final : public RotationJob<LocalRotationJob> {
    public:
        using RotationJob::RotationJob;
        void Write(const engine::Quaternion& q) { to->SetLocalRotation(q); }
    };

    // Raised by the entry points before anything is registered.
    static const std::invalid_argument Except_JobNull;          // "TweenUtil : job is null"
    static const std::invalid_argument Except_ToNull;           // "TweenUtil : to is null"
    static const std::invalid_argument Except_FromNull;         // "TweenUtil : form is null"
    static const std::invalid_argument Except_InterpolateNull;  // "TweenUtil : interpolate is null"

    // ---- generic entry points ----
    // A one-shot of duration 0 (or less) finishes inside the call: SetEnd (SetStart
    // with yoyo), the done callback, and an invalid token. A one-shot of NaN
    // duration and a loop of duration 0 or NaN are refused: an error line, an
    // invalid token, nothing written and no callback. doneCallback runs when the
    // tween ends by itself (finished or target gone), never after Token::Stop().

    static Token TweenManual(std::unique_ptr<ITweenJob> job, bool isYoyo, float secDuration,
                             DoneCallback doneCallback = nullptr);
    static Token TweenManual(std::unique_ptr<ITweenJob> job, const Params& args, DoneCallback doneCallback = nullptr);
    static Token LoopManual(std::unique_ptr<ITweenJob> job, bool isYoyo, float secDuration,
                            DoneCallback doneCallback = nullptr);
    static Token LoopManual(std::unique_ptr<ITweenJob> job, const Params& args, DoneCallback doneCallback = nullptr);

    template <class T>
    static Token TweenManual(T to, bool isYoyo, float secDuration,
                             std::type_identity_t<std::function<void(T, float)>> interpolate,
                             DoneCallback doneCallback = nullptr) {
        return TweenManual<T>(std::move(to), QuickParams(isYoyo, secDuration), std::move(interpolate),
                              std::move(doneCallback));
    }
    template <class T>
    static Token TweenManual(T to, const Params& args, std::type_identity_t<std::function<void(T, float)>> interpolate,
                             DoneCallback doneCallback = nullptr) {
        return Start(false, MakeManualJob<T>(std::move(to), std::move(interpolate)), args, std::move(doneCallback));
    }
    template <class T>
    static Token LoopManual(T to, bool isYoyo, float secDuration,
                            std::type_identity_t<std::function<void(T, float)>> interpolate,
                            DoneCallback doneCallback = nullptr) {
        return LoopManual<T>(std::move(to), QuickParams(isYoyo, secDuration), std::move(interpolate),
                             std::move(doneCallback));
    }
    template <class T>
    static Token LoopManual(T to, const Params& args, std::type_identity_t<std::function<void(T, float)>> interpolate,
                            DoneCallback doneCallback = nullptr) {
        return Start(true, MakeManualJob<T>(std::move(to), std::move(interpolate)), args, std::move(doneCallback));
    }

    // ---- shortcuts ----
    // Quick forms (isYoyo, secDuration) begin now on game time; full forms take the caller's Params as
    // they are. Tween* are one-shots with a done callback; Loop* loop and register no callback. A
    // transform target is any component (its transform is used); start states not given are read at
    // the call. `to` is checked first (Except_ToNull), then `from` (Except_FromNull).

    // World position: to where `from` is at the call, to `end`, or from `start` to `end`.
    static Token TweenPosition(engine::Component* to, engine::Component* from, bool isYoyo, double secDuration,
                               DoneCallback doneCallback = nullptr);
    static Token TweenPosition(engine::Component* to, engine::Component* from, const Params& args,
                               DoneCallback doneCallback = nullptr);
    static Token TweenPosition(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration,
                               DoneCallback doneCallback = nullptr);
    static Token TweenPosition(engine::Component* to, const engine::Vector3& end, const Params& args,
                               DoneCallback doneCallback = nullptr);
    static Token TweenPosition(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                               bool isYoyo, double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenPosition(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                               const Params& args, DoneCallback doneCallback = nullptr);
    static Token LoopPosition(engine::Component* to, engine::Component* from, bool isYoyo, double secDuration);
    static Token LoopPosition(engine::Component* to, engine::Component* from, const Params& args);
    static Token LoopPosition(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration);
    static Token LoopPosition(engine::Component* to, const engine::Vector3& end, const Params& args);
    static Token LoopPosition(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                              bool isYoyo, double secDuration);
    static Token LoopPosition(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                              const Params& args);

    // Local position.
    static Token TweenLocalPosition(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration,
                                    DoneCallback doneCallback = nullptr);
    static Token TweenLocalPosition(engine::Component* to, const engine::Vector3& end, const Params& args,
                                    DoneCallback doneCallback = nullptr);
    static Token TweenLocalPosition(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                    bool isYoyo, double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenLocalPosition(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                    const Params& args, DoneCallback doneCallback = nullptr);
    static Token LoopLocalPosition(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration);
    static Token LoopLocalPosition(engine::Component* to, const engine::Vector3& end, const Params& args);
    static Token LoopLocalPosition(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                   bool isYoyo, double secDuration);
    static Token LoopLocalPosition(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                   const Params& args);

    // World rotation to face `from` (a component, or a world point) as it is at the call, world up as up.
    static Token TweenLookAt(engine::Component* to, engine::Component* from, bool isYoyo, double secDuration,
                             DoneCallback doneCallback = nullptr);
    static Token TweenLookAt(engine::Component* to, engine::Component* from, const Params& args,
                             DoneCallback doneCallback = nullptr);
    static Token TweenLookAt(engine::Component* to, const engine::Vector3& from, bool isYoyo, double secDuration,
                             DoneCallback doneCallback = nullptr);
    static Token TweenLookAt(engine::Component* to, const engine::Vector3& from, const Params& args,
                             DoneCallback doneCallback = nullptr);
    static Token LoopLookAt(engine::Component* to, engine::Component* from, bool isYoyo, double secDuration);
    static Token LoopLookAt(engine::Component* to, engine::Component* from, const Params& args);
    static Token LoopLookAt(engine::Component* to, const engine::Vector3& from, bool isYoyo, double secDuration);
    static Token LoopLookAt(engine::Component* to, const engine::Vector3& from, const Params& args);

    // Local rotation to face `from`, a point in the parent's space.
    static Token TweenLocalLookAt(engine::Component* to, const engine::Vector3& from, bool isYoyo, double secDuration,
                                  DoneCallback doneCallback = nullptr);
    static Token TweenLocalLookAt(engine::Component* to, const engine::Vector3& from, const Params& args,
                                  DoneCallback doneCallback = nullptr);
    static Token LoopLocalLookAt(engine::Component* to, const engine::Vector3& from, bool isYoyo, double secDuration);
    static Token LoopLocalLookAt(engine::Component* to, const engine::Vector3& from, const Params& args);

    // World rotation. Vector forms are Euler degrees (the gap on the raw angles, so 360 is a full
    // turn; the current rotation's angles each in [0, 360)); quaternion forms turn by their Euler difference.
    static Token TweenRotation(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration,
                               DoneCallback doneCallback = nullptr);
    static Token TweenRotation(engine::Component* to, const engine::Vector3& end, const Params& args,
                               DoneCallback doneCallback = nullptr);
    static Token TweenRotation(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                               bool isYoyo, double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenRotation(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                               const Params& args, DoneCallback doneCallback = nullptr);
    static Token TweenRotation(engine::Component* to, const engine::Quaternion& end, bool isYoyo, double secDuration,
                               DoneCallback doneCallback = nullptr);
    static Token TweenRotation(engine::Component* to, const engine::Quaternion& end, const Params& args,
                               DoneCallback doneCallback = nullptr);
    static Token TweenRotation(engine::Component* to, const engine::Quaternion& start, const engine::Quaternion& end,
                               bool isYoyo, double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenRotation(engine::Component* to, const engine::Quaternion& start, const engine::Quaternion& end,
                               const Params& args, DoneCallback doneCallback = nullptr);
    static Token LoopRotation(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration);
    static Token LoopRotation(engine::Component* to, const engine::Vector3& end, const Params& args);
    static Token LoopRotation(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                              bool isYoyo, double secDuration);
    static Token LoopRotation(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                              const Params& args);
    static Token LoopRotation(engine::Component* to, const engine::Quaternion& end, bool isYoyo, double secDuration);
    static Token LoopRotation(engine::Component* to, const engine::Quaternion& end, const Params& args);
    static Token LoopRotation(engine::Component* to, const engine::Quaternion& start, const engine::Quaternion& end,
                              bool isYoyo, double secDuration);
    static Token LoopRotation(engine::Component* to, const engine::Quaternion& start, const engine::Quaternion& end,
                              const Params& args);

    // Local rotation, as TweenRotation.
    static Token TweenLocalRotation(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration,
                                    DoneCallback doneCallback = nullptr);
    static Token TweenLocalRotation(engine::Component* to, const engine::Vector3& end, const Params& args,
                                    DoneCallback doneCallback = nullptr);
    static Token TweenLocalRotation(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                    bool isYoyo, double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenLocalRotation(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                    const Params& args, DoneCallback doneCallback = nullptr);
    static Token TweenLocalRotation(engine::Component* to, const engine::Quaternion& end, bool isYoyo,
                                    double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenLocalRotation(engine::Component* to, const engine::Quaternion& end, const Params& args,
                                    DoneCallback doneCallback = nullptr);
    static Token TweenLocalRotation(engine::Component* to, const engine::Quaternion& start,
                                    const engine::Quaternion& end, bool isYoyo, double secDuration,
                                    DoneCallback doneCallback = nullptr);
    static Token TweenLocalRotation(engine::Component* to, const engine::Quaternion& start,
                                    const engine::Quaternion& end, const Params& args,
                                    DoneCallback doneCallback = nullptr);
    static Token LoopLocalRotation(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration);
    static Token LoopLocalRotation(engine::Component* to, const engine::Vector3& end, const Params& args);
    static Token LoopLocalRotation(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                   bool isYoyo, double secDuration);
    static Token LoopLocalRotation(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                                   const Params& args);
    static Token LoopLocalRotation(engine::Component* to, const engine::Quaternion& end, bool isYoyo,
                                   double secDuration);
    static Token LoopLocalRotation(engine::Component* to, const engine::Quaternion& end, const Params& args);
    static Token LoopLocalRotation(engine::Component* to, const engine::Quaternion& start,
                                   const engine::Quaternion& end, bool isYoyo, double secDuration);
    static Token LoopLocalRotation(engine::Component* to, const engine::Quaternion& start,
                                   const engine::Quaternion& end, const Params& args);

    // Local scale.
    static Token TweenScale(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration,
                            DoneCallback doneCallback = nullptr);
    static Token TweenScale(engine::Component* to, const engine::Vector3& end, const Params& args,
                            DoneCallback doneCallback = nullptr);
    static Token TweenScale(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                            bool isYoyo, double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenScale(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                            const Params& args, DoneCallback doneCallback = nullptr);
    static Token LoopScale(engine::Component* to, const engine::Vector3& end, bool isYoyo, double secDuration);
    static Token LoopScale(engine::Component* to, const engine::Vector3& end, const Params& args);
    static Token LoopScale(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end, bool isYoyo,
                           double secDuration);
    static Token LoopScale(engine::Component* to, const engine::Vector3& start, const engine::Vector3& end,
                           const Params& args);

    // Colour of a material (its main colour, held weakly), a sprite renderer (tint) or a UI graphic.
    static Token TweenColor(const std::shared_ptr<engine::Material>& to, const engine::Color& end, bool isYoyo,
                            double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenColor(const std::shared_ptr<engine::Material>& to, const engine::Color& end, const Params& args,
                            DoneCallback doneCallback = nullptr);
    static Token TweenColor(const std::shared_ptr<engine::Material>& to, const engine::Color& start,
                            const engine::Color& end, bool isYoyo, double secDuration,
                            DoneCallback doneCallback = nullptr);
    static Token TweenColor(const std::shared_ptr<engine::Material>& to, const engine::Color& start,
                            const engine::Color& end, const Params& args, DoneCallback doneCallback = nullptr);
    static Token TweenColor(engine::SpriteRenderer* to, const engine::Color& end, bool isYoyo, double secDuration,
                            DoneCallback doneCallback = nullptr);
    static Token TweenColor(engine::SpriteRenderer* to, const engine::Color& end, const Params& args,
                            DoneCallback doneCallback = nullptr);
    static Token TweenColor(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end,
                            bool isYoyo, double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenColor(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end,
                            const Params& args, DoneCallback doneCallback = nullptr);
    static Token TweenColor(engine::Graphic* to, const engine::Color& end, bool isYoyo, double secDuration,
                            DoneCallback doneCallback = nullptr);
    static Token TweenColor(engine::Graphic* to, const engine::Color& end, const Params& args,
                            DoneCallback doneCallback = nullptr);
    static Token TweenColor(engine::Graphic* to, const engine::Color& start, const engine::Color& end, bool isYoyo,
                            double secDuration, DoneCallback doneCallback = nullptr);
    static Token TweenColor(engine::Graphic* to, const engine::Color& start, const engine::Color& end,
                            const Params& args, DoneCallback doneCallback = nullptr);
    static Token LoopColor(const std::shared_ptr<engine::Material>& to, const engine::Color& end, bool isYoyo,
                           double secDuration);
    static Token LoopColor(const std::shared_ptr<engine::Material>& to, const engine::Color& end, const Params& args);
    static Token LoopColor(const std::shared_ptr<engine::Material>& to, const engine::Color& start,
                           const engine::Color& end, bool isYoyo, double secDuration);
    static Token LoopColor(const std::shared_ptr<engine::Material>& to, const engine::Color& start,
                           const engine::Color& end, const Params& args);
    static Token LoopColor(engine::SpriteRenderer* to, const engine::Color& end, bool isYoyo, double secDuration);
    static Token LoopColor(engine::SpriteRenderer* to, const engine::Color& end, const Params& args);
    static Token LoopColor(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end,
                           bool isYoyo, double secDuration);
    static Token LoopColor(engine::SpriteRenderer* to, const engine::Color& start, const engine::Color& end,
                           const Params& args);
    static Token LoopColor(engine::Graphic* to, const engine::Color& end, bool isYoyo, double secDuration);
    static Token LoopColor(engine::Graphic* to, const engine::Color& end, const Params& args);
    static Token LoopColor(engine::Graphic* to, const engine::Color& start, const engine::Color& end, bool isYoyo,
                           double secDuration);
    static Token LoopColor(engine::Graphic* to, const engine::Color& start, const engine::Color& end,
                           const Params& args);

private:
    static const std::array<Timer, 5> TIME;

    static Params QuickParams(bool isYoyo, double secDuration);

    template <class T>
    static std::unique_ptr<ITweenJob> MakeManualJob(T to, std::function<void(T, float)> interpolate) {
        if (detail::TweenTarget<T>::IsNull(to)) throw Except_ToNull;
        if (!interpolate) throw Except_InterpolateNull;
        return std::make_unique<ManualJob<T>>(std::move(to), std::move(interpolate));
    }

    // Registers the routine with the update service (no callback when empty).
    static Token Start(bool isLoop, std::unique_ptr<ITweenJob> job, const Params& args, DoneCallback doneCallback);
    static engine::Routine TweenJob(bool isLoop, std::unique_ptr<ITweenJob> job, Params args);

    static float Yoyo(float t);
    static float Repeat(double t, double length);
};

}  // namespace Velmora::Util
