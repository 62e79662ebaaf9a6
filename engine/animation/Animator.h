#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/PoseBinder.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Which clock steps an Animator. AnimatePhysics steps with the frame like Normal.
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

// What an Animator leaves out while nothing is drawn (AnimationSystem::drawing):
// AlwaysAnimate writes its poses regardless; CullUpdateTransforms keeps
// stepping states, parameters and times but writes no poses, for objects whose
// posed transforms only show (nothing but renderers reads them).
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1 };

// Plays an AnimatorController on its object: parameter values, the current
// state of each layer, transitions and crossfades, and the keyed poses of the
// states applied to the object's child transforms.
//
// The AnimationSystem steps every enabled animator once per frame, after
// Update and routines and before LateUpdate, by the scaled frame time (the
// unscaled one in UnscaledTime mode); Update(deltaTime) steps by hand. Each
// step advances the states, then tries the transitions once: Any State
// transitions first, then the current state's, in declared order; the first
// whose conditions hold fires and consumes the triggers its conditions use.
// A trigger that no transition uses stays set. During a crossfade the source
// stays the current state and no other transition is tried.
//
// Disabling the animator forgets parameter values and states (unless
// keepAnimatorStateOnDisable): it starts again from the defaults.
class Animator : public Behaviour {
    ENGINE_CLASS(Animator, Behaviour)
public:
    using Behaviour::Update;

    // The CRC-32 (IEEE, as zlib's crc32) of the name's UTF-8 bytes, as a
    // signed 32-bit integer: the same number for the same text everywhere.
    static int StringToHash(std::string_view name);

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    // Kept for scene data; there is no root motion.
    bool applyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool value) { applyRootMotion_ = value; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // Set by code (not a scene field).
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void SetCullingMode(AnimatorCullingMode mode) { cullingMode_ = mode; }
    bool keepAnimatorStateOnDisable() const { return keepAnimatorStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool value) { keepAnimatorStateOnDisable_ = value; }

    // Parameters, by name or by StringToHash id. An unknown parameter logs
    // "Parameter 'x' does not exist." and changes nothing (getters return 0 / false).
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;

    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    // Jumps to a state at once. layer -1: the first layer that has it. With the
    // default normalizedTime a state that is already playing keeps its time and
    // another one starts at 0. Cancels a running crossfade.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    // Crossfades from the current state; the duration is a fraction of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    // Crossfades over a duration in seconds; the offset is in seconds too.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running crossfade, or an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Whether the layer has a state with this short-name or full-path hash.
    bool HasState(int layer, int stateId) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;

    // Steps the animator by deltaTime seconds (times its speed) now.
    void Update(float deltaTime);
    // Starts again from the defaults and looks the posed transforms up again.
    void Rebind();

    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Animator() override;

private:
    friend class AnimationSystem;

    struct LayerRuntime {
        int current = 0;
        double time = 0.0;  // seconds into the current state, its speed applied
        int next = -1;      // destination of a running crossfade
        double nextTime = 0.0;
        double transitionTime = 0.0;
        double transitionDuration = 0.0;
        // The state in which the transitions last found nothing to fire at quietVersion
        // of the parameter values, when none of them waits for an exit time; else -1.
        int quietState = -1;
        std::uint64_t quietVersion = 0;
        // The state whose poses were last applied alone, at pose time heldTime (its bits); else -1.
        int heldState = -1;
        std::uint32_t heldTime = 0;
        // Per state: the pose binder's targets of its tracks, looked up when it first plays.
        std::vector<std::vector<int>> slots;
    };
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    bool EnsureRuntime() const;
    void ResetRuntime();
    // Index of the parameter with this id, or -1 after the warning.
    int ParameterFor(int id, std::string_view nameForWarning) const;
    int CheckedParameter(int id, std::string_view name, AnimatorControllerParameterType wanted) const;
    int CheckedParameterOrWarn(int id, std::string_view name, AnimatorControllerParameterType wanted) const;
    void SetBoolById(int id, std::string_view name, bool value);
    bool GetBoolById(int id, std::string_view name) const;
    void SetIntegerById(int id, std::string_view name, int value);
    int GetIntegerById(int id, std::string_view name) const;
    void SetFloatById(int id, std::string_view name, float value);
    float GetFloatById(int id, std::string_view name) const;
    // The layer and state of a Play/CrossFade target, or false after the warning.
    bool FindTarget(int hash, int layer, int& outLayer, int& outState) const;
    void StartCrossFade(int hash, int layer, double durationSeconds, double offsetSeconds, bool offsetGiven);
    AnimatorStateInfo InfoOf(int layer, int state, double time) const;
    bool ValidLayer(int layer) const;

    // drawing: whether frames are drawn (see AnimatorCullingMode).
    void Step(float deltaTime, bool drawing);
    // True when a transition fired.
    bool EvaluateTransitions(int layer, double n0, double n1);
    // Nothing fired in this state with these values, and no transition waits for a time.
    bool Quiet(const LayerRuntime& lr) const { return lr.quietState == lr.current && lr.quietVersion == valuesVersion_; }
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool Fire(int layer, const AnimatorStateTransition& t);
    void ApplyPoses(int layer);
    void AddPoses(int layer, int state, double time, float weight);

    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1.0f;
    bool applyRootMotion_ = false;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
    bool keepAnimatorStateOnDisable_ = false;

    // Built from the controller on first use.
    mutable std::shared_ptr<AnimatorController> bound_;
    mutable std::vector<LayerRuntime> layers_;
    mutable std::vector<ParameterValue> values_;
    // Rises with every change of a parameter value.
    std::uint64_t valuesVersion_ = 0;
    mutable bool warnedNoController_ = false;
    PoseBinder poses_;
    bool registered_ = false;
};

}  // namespace engine

#include "engine/core/EnumInfo.h"
ENGINE_ENUM(engine::AnimatorUpdateMode, {0, "Normal"}, {1, "AnimatePhysics"}, {2, "UnscaledTime"});
