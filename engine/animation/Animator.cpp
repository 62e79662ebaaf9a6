/*
 * Runs an AnimatorController as one state machine per layer and applies the poses of the playing
 * states. The controller is read for definitions; what changes during play lives in values_ and
 * layers_, which EnsureRuntime builds on first use and ResetRuntime drops. Parameter setters, Play
 * and CrossFade change only this runtime data, and the next Step advances the clocks, applies
 * poses and tries transitions. values_ runs parallel to the controller's parameters and layers_ to
 * its layers, so their indices are valid only while bound_ equals controller_.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

ENGINE_COMPONENT(engine::Animator)

namespace engine {

namespace {

// Built at compile time: entry n is the CRC remainder after the eight bits of n are shifted
// through the reflected polynomial, so hashing takes one lookup per byte.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Frame times are float sums: a threshold counts as reached within this much normalised time.
constexpr double kTimeTolerance = 1e-6;

std::string HashName(int id) { return "Hash " + std::to_string(id); }

const char* TypeText(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Both kinds live in ParameterValue::b, so the type checks treat them as one: SetTrigger works on
// a Bool parameter and GetBool on a Trigger.
bool IsBoolLike(AnimatorControllerParameterType t) {
    return t == AnimatorControllerParameterType::Bool || t == AnimatorControllerParameterType::Trigger;
}

// Normalised time at which the poses of a state are sampled.
float PoseTime(const AnimatorState& s, double time) {
    const double n = time / static_cast<double>(s.length);
    // Subtracting the floor wraps in both directions, so backward play loops too: 2.25 gives 0.25
    // and -0.25 gives 0.75.
    if (s.loop) return static_cast<float>(n - std::floor(n));
    return static_cast<float>(std::clamp(n, 0.0, 1.0));
}

// Tells whether the step from n0 to n1 meets an exit time; both times keep growing over loops. For
// a looping state with exitTime 0.75, a step from 1.70 to 1.80 gives floor(1.05) = 1 against
// floor(0.95) = 0, so the point was passed; from 1.80 to 1.90 both floors are 1 and nothing is
// due. From exitTime 1 on, a looping state meets it only in the step that crosses it.
bool ExitTimeReached(const AnimatorState& s, float exitTime, double n0, double n1) {
    const double e = static_cast<double>(exitTime) - kTimeTolerance;
    if (s.loop && exitTime < 1.0f) return std::floor(n1 - e) > std::floor(n0 - e);  // on every pass
    if (s.loop) return n0 < e && e <= n1;                                          // once
    return n1 >= e;  // from then on
}

const std::vector<AnimatorControllerParameter>& NoParameters() {
    static const std::vector<AnimatorControllerParameter> none;
    return none;
}

}  // namespace

// The overloads that take a name go through this hash, so a name and its id end in the same
// controller lookup.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = kCrcTable[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// ---- set-up ----

void Animator::VisitOwnFields(FieldVisitor& v) {
    Field(v, "controller", controller_);
    Field(v, "speed", speed_);
    Field(v, "applyRootMotion", applyRootMotion_);
    Field(v, "updateMode", updateMode_);
    Field(v, "keepAnimatorStateOnDisable", keepAnimatorStateOnDisable_);
}

// Catches a controller_ changed without SetRuntimeAnimatorController: runtime data built for
// another controller holds indices that no longer fit, so it is dropped and rebuilt on next use.
void Animator::OnValidate() {
    if (bound_ != controller_) ResetRuntime();
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    ResetRuntime();
}

void Animator::OnEnable() {
    if (!registered_) {
        // The system keeps a raw pointer, so registered_ must mirror membership; OnDisable and the
        // destructor rely on it to take the pointer out again.
        Engine::Current().GetSystem<AnimationSystem>().Add(this);
        registered_ = true;
    }
}

void Animator::OnDisable() {
    if (registered_) {
        if (auto* system = Engine::HasCurrent() ? Engine::Current().FindSystem<AnimationSystem>() : nullptr) {
            system->Remove(this);
        }
        registered_ = false;
    }
    // When the state is kept, bound_ still matches the controller, so the next enable carries on
    // where this one stopped.
    if (!keepAnimatorStateOnDisable_) ResetRuntime();
}

void Animator::OnDestroy() { OnDisable(); }

Animator::~Animator() {
    if (registered_ && Engine::HasCurrent()) {
        if (auto* system = Engine::Current().FindSystem<AnimationSystem>()) system->Remove(this);
    }
}

void Animator::Rebind() {
    ResetRuntime();
    EnsureRuntime();
}

// poses_ must be cleared together with layers_, because the slots stored per state were given out
// by poses_. AddPoses looks them up again afterwards.
void Animator::ResetRuntime() {
    bound_.reset();
    layers_.clear();
    values_.clear();
    poses_.Clear();
}

// Const because getters call it too; the fields it fills are mutable. Without a controller it
// returns false, and once bound_ matches it does nothing more. Otherwise it copies the parameters'
// defaults and puts each layer in its default state at time 0.
bool Animator::EnsureRuntime() const {
    if (!controller_) {
        if (bound_) {
            bound_.reset();
            layers_.clear();
            values_.clear();
        }
        return false;
    }
    if (bound_ == controller_) return true;
    bound_ = controller_;
    values_.clear();
    for (const AnimatorControllerParameter& p : controller_->parameters()) {
        values_.push_back(ParameterValue{p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    layers_.clear();
    for (const AnimatorControllerLayer& l : controller_->layers()) {
        LayerRuntime lr;
        lr.current = l.defaultState;
        // One empty list per state; AddPoses takes a size that differs from the track count as the
        // sign that the lookup is still to be done.
        lr.slots.resize(l.states.size());
        layers_.push_back(std::move(lr));
    }
    warnedNoController_ = false;
    return true;
}

// ---- parameters ----

int Animator::ParameterFor(int id, std::string_view nameForWarning) const {
    if ((!controller_ || bound_ != controller_) && !EnsureRuntime()) {
        if (!warnedNoController_) {
            warnedNoController_ = true;
            Debug::LogWarning("Animator is not playing an AnimatorController");
        }
        return -1;
    }
    const int index = controller_->FindParameter(id);
    if (index < 0) {
        Debug::LogWarning("Parameter '" + (nameForWarning.empty() ? HashName(id) : std::string(nameForWarning)) +
                          "' does not exist.");
    }
    return index;
}

// Resolves an id to an index into values_, or -1 if the parameter is unknown or of another kind.
// The fast path needs a bound controller and a fitting type; other cases repeat the lookup in
// CheckedParameterOrWarn. That need not end in a warning: the first access after a reset binds the
// controller there and can then succeed.
int Animator::CheckedParameter(int id, std::string_view name, AnimatorControllerParameterType wanted) const {
    if (controller_ && bound_ == controller_) {
        // The usual case, without a warning to make.
        const int index = controller_->FindParameter(id);
        if (index >= 0) {
            const AnimatorControllerParameterType type = controller_->parameters()[static_cast<std::size_t>(index)].type;
            if (IsBoolLike(wanted) ? IsBoolLike(type) : type == wanted) return index;
        }
    }
    return CheckedParameterOrWarn(id, name, wanted);
}

int Animator::CheckedParameterOrWarn(int id, std::string_view name, AnimatorControllerParameterType wanted) const {
    const int index = ParameterFor(id, name);
    if (index < 0) return -1;
    const AnimatorControllerParameter& p = controller_->parameters()[static_cast<std::size_t>(index)];
    const bool fits = IsBoolLike(wanted) ? IsBoolLike(p.type) : p.type == wanted;
    if (!fits) {
        Debug::LogWarning("Parameter type '" + std::string(TypeText(wanted)) + "' does not match the " +
                          TypeText(p.type) + " parameter '" + p.name + "'.");
        return -1;
    }
    return index;
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    return controller_ ? controller_->parameters() : NoParameters();
}

void Animator::SetBoolById(int id, std::string_view name, bool value) {
    const int i = CheckedParameter(id, name, AnimatorControllerParameterType::Bool);
    if (i < 0) return;
    bool& b = values_[static_cast<std::size_t>(i)].b;
    if (b == value) return;  // scripts set the same values every frame
    b = value;
    // Outdates the quiet result of the layers; without it a settled layer would not notice this
    // change.
    ++valuesVersion_;
}

bool Animator::GetBoolById(int id, std::string_view name) const {
    const int i = CheckedParameter(id, name, AnimatorControllerParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::SetIntegerById(int id, std::string_view name, int value) {
    const int i = CheckedParameter(id, name, AnimatorControllerParameterType::Int);
    if (i < 0) return;
    int& v = values_[static_cast<std::size_t>(i)].i;
    if (v == value) return;
    v = value;
    ++valuesVersion_;
}

int Animator::GetIntegerById(int id, std::string_view name) const {
    const int i = CheckedParameter(id, name, AnimatorControllerParameterType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

void Animator::SetFloatById(int id, std::string_view name, float value) {
    const int i = CheckedParameter(id, name, AnimatorControllerParameterType::Float);
    if (i < 0) return;
    float& f = values_[static_cast<std::size_t>(i)].f;
    // Compared by bits, since NaN never equals itself and would raise valuesVersion_ on every
    // call. 0.0 and -0.0 count as different, which only costs one more check of the transitions.
    if (std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(value)) return;
    f = value;
    ++valuesVersion_;
}

float Animator::GetFloatById(int id, std::string_view name) const {
    const int i = CheckedParameter(id, name, AnimatorControllerParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) { SetBoolById(StringToHash(name), name, value); }
void Animator::SetBool(int id, bool value) { SetBoolById(id, {}, value); }
bool Animator::GetBool(std::string_view name) const { return GetBoolById(StringToHash(name), name); }
bool Animator::GetBool(int id) const { return GetBoolById(id, {}); }
void Animator::SetTrigger(std::string_view name) { SetBoolById(StringToHash(name), name, true); }
void Animator::SetTrigger(int id) { SetBoolById(id, {}, true); }
void Animator::ResetTrigger(std::string_view name) { SetBoolById(StringToHash(name), name, false); }
void Animator::ResetTrigger(int id) { SetBoolById(id, {}, false); }
void Animator::SetInteger(std::string_view name, int value) { SetIntegerById(StringToHash(name), name, value); }
void Animator::SetInteger(int id, int value) { SetIntegerById(id, {}, value); }
int Animator::GetInteger(std::string_view name) const { return GetIntegerById(StringToHash(name), name); }
int Animator::GetInteger(int id) const { return GetIntegerById(id, {}); }
void Animator::SetFloat(std::string_view name, float value) { SetFloatById(StringToHash(name), name, value); }
void Animator::SetFloat(int id, float value) { SetFloatById(id, {}, value); }
float Animator::GetFloat(std::string_view name) const { return GetFloatById(StringToHash(name), name); }
float Animator::GetFloat(int id) const { return GetFloatById(id, {}); }

// ---- states ----

bool Animator::ValidLayer(int layer) const {
    // A missing controller gives false without a warning. After true the runtime is built, so
    // callers may index layers_ directly.
    if (!EnsureRuntime()) return false;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Debug::LogWarning("Invalid Layer Index '" + std::to_string(layer) + "'");
        return false;
    }
    return true;
}

// The normalised time is not wrapped: 5 seconds into a looping state of length 2 reads 2.5, two
// full passes and half of the third.
AnimatorStateInfo Animator::InfoOf(int layer, int state, double time) const {
    const AnimatorState& s = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    return AnimatorStateInfo(s.fullPathHash, s.nameHash, s.tagHash,
                             static_cast<float>(time / static_cast<double>(s.length)), s.length, s.speed, 1.0f,
                             s.loop);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer)) return {};
    const LayerRuntime& lr = layers_[static_cast<std::size_t>(layer)];
    return InfoOf(layer, lr.current, lr.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer)) return {};
    const LayerRuntime& lr = layers_[static_cast<std::size_t>(layer)];
    return lr.next >= 0 ? InfoOf(layer, lr.next, lr.nextTime) : AnimatorStateInfo();
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer) && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

bool Animator::HasState(int layer, int stateId) const {
    return controller_ && controller_->FindState(layer, stateId) >= 0;
}

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers().size()) : 0; }

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return controller_->layers()[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i) {
        if (controller_->layers()[static_cast<std::size_t>(i)].name == layerName) return i;
    }
    return -1;
}

// The outputs are written only on success. Layer -1 searches the layers in ascending order, so a
// state found in several goes to the lowest. The missing-controller warning comes once per
// binding, the other two on each failing call.
bool Animator::FindTarget(int hash, int layer, int& outLayer, int& outState) const {
    if (!EnsureRuntime()) {
        if (!warnedNoController_) {
            warnedNoController_ = true;
            Debug::LogWarning("Animator is not playing an AnimatorController");
        }
        return false;
    }
    if (layer >= static_cast<int>(layers_.size()) || layer < -1) {
        Debug::LogWarning("Invalid Layer Index '" + std::to_string(layer) + "'");
        return false;
    }
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? static_cast<int>(layers_.size()) - 1 : layer;
    for (int l = first; l <= last; ++l) {
        const int s = controller_->FindState(l, hash);
        if (s >= 0) {
            outLayer = l;
            outState = s;
            return true;
        }
    }
    Debug::LogWarning("Animator.GotoState: State could not be found");
    return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    int l = 0;
    int s = 0;
    if (!FindTarget(stateNameHash, layer, l, s)) return;
    LayerRuntime& lr = layers_[static_cast<std::size_t>(l)];
    const AnimatorState& state = controller_->layers()[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(s)];
    // Negative infinity is kKeepTime. Resetting only on a change of state lets a script call Play
    // every frame without freezing the state at its start. A finite value is a fraction of the
    // length: 0.5 of a 2 second state starts at 1 second.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (lr.current != s) lr.time = 0.0;
    } else {
        lr.time = static_cast<double>(normalizedTime) * static_cast<double>(state.length);
    }
    lr.current = s;
    lr.next = -1;
}

void Animator::StartCrossFade(int hash, int layer, double durationSeconds, double offsetSeconds, bool offsetGiven) {
    int l = 0;
    int s = 0;
    if (!FindTarget(hash, layer, l, s)) return;
    LayerRuntime& lr = layers_[static_cast<std::size_t>(l)];
    const double start = offsetGiven ? offsetSeconds : 0.0;
    // The negated comparison makes NaN, like zero or a negative duration, jump at once. ApplyPoses
    // divides by transitionDuration, so it must be above 0 while next is set.
    if (!(durationSeconds > 0.0)) {
        lr.current = s;
        lr.time = start;
        lr.next = -1;
        return;
    }
    // A crossfade already running is overwritten: lr.current stays the source with its time
    // untouched, and the blend starts again at 0, so the former destination drops out at once.
    lr.next = s;
    lr.nextTime = start;
    lr.transitionTime = 0.0;
    lr.transitionDuration = durationSeconds;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset);
}

// Turns fractions into seconds. The duration scales with the source's length and the offset with
// the target's: from a 2 second state into a 4 second one, 0.25 fades for 0.5 seconds and an
// offset of 0.5 starts the target at 2 seconds. The target is looked up here for its length, and
// StartCrossFade then gets the resolved layer.
void Animator::CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    int l = 0;
    int s = 0;
    if (!FindTarget(stateNameHash, layer, l, s)) return;
    const auto& states = controller_->layers()[static_cast<std::size_t>(l)].states;
    const LayerRuntime& lr = layers_[static_cast<std::size_t>(l)];
    const double sourceLength = states[static_cast<std::size_t>(lr.current)].length;
    const double targetLength = states[static_cast<std::size_t>(s)].length;
    const bool offsetGiven = std::isfinite(normalizedTimeOffset);
    StartCrossFade(stateNameHash, l, normalizedTransitionDuration * sourceLength,
                   offsetGiven ? normalizedTimeOffset * targetLength : 0.0, offsetGiven);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    CrossFadeInFixedTime(StringToHash(stateName), fixedTransitionDuration, layer, fixedTimeOffset);
}

void Animator::CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    StartCrossFade(stateNameHash, layer, fixedTransitionDuration, fixedTimeOffset, std::isfinite(fixedTimeOffset));
}

// ---- stepping ----

void Animator::Update(float deltaTime) {
    Step(deltaTime, Engine::CurrentDrawsFrames());
}

// Takes the layers in index order. Parameter values are shared, so a trigger consumed by a lower
// layer is already cleared when a higher one is tested in the same step.
void Animator::Step(float deltaTime, bool drawing) {
    if ((!controller_ || bound_ != controller_) && !EnsureRuntime()) return;
    const bool writePoses = drawing || cullingMode_ == AnimatorCullingMode::AlwaysAnimate;
    const double dt = static_cast<double>(deltaTime) * static_cast<double>(speed_);
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        LayerRuntime& lr = layers_[static_cast<std::size_t>(l)];
        const auto& states = controller_->layers()[static_cast<std::size_t>(l)].states;
        const AnimatorState& current = states[static_cast<std::size_t>(lr.current)];
        // n0 and n1 bracket this step for the exit-time tests, so n0 has to be taken before the
        // clock moves.
        double n0 = lr.time / current.length;
        lr.time += dt * current.speed;
        double n1 = lr.time / current.length;
        if (lr.next >= 0) {
            const AnimatorState& next = states[static_cast<std::size_t>(lr.next)];
            const double m0 = lr.nextTime / next.length;
            lr.nextTime += dt * next.speed;
            // The absolute value lets a crossfade finish even when a negative speed plays
            // backwards. With steps of 0.1 and a duration of 0.25 it ends in the third step, at
            // 0.3.
            lr.transitionTime += std::fabs(dt);
            if (lr.transitionTime >= lr.transitionDuration - kTimeTolerance) {
                lr.current = lr.next;
                lr.time = lr.nextTime;
                lr.next = -1;
                // The destination is current now, so the bracket switches to its clock; with the
                // source's times, the new state's exit times would be tested against the wrong
                // state.
                n0 = m0;
                n1 = lr.time / next.length;
            }
        }
        // The pose of what played in this step (a one-shot's last frame included),
        // then, if a transition fired, where it leads.
        if (writePoses) ApplyPoses(l);
        // The second ApplyPoses shows the destination of an instant transition in this same frame.
        // For one with a duration, the destination's weight is still 0 and the source pose stands.
        if (lr.next < 0 && !Quiet(lr) && EvaluateTransitions(l, n0, n1) && writePoses) ApplyPoses(l);
    }
}

// An empty list holds at once, so a transition may depend on its exit time alone. If and IfNot
// read b, which covers triggers; the numeric modes compare as float, with an Int converted first.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = values_[static_cast<std::size_t>(c.parameterIndex)];
        const bool isInt =
            controller_->parameters()[static_cast<std::size_t>(c.parameterIndex)].type == AnimatorControllerParameterType::Int;
        const float x = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
            case AnimatorConditionMode::Less: ok = x < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = x == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = x != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::EvaluateTransitions(int layer, double n0, double n1) {
    LayerRuntime& lr = layers_[static_cast<std::size_t>(layer)];
    if (Quiet(lr)) return false;
    const AnimatorControllerLayer& def = controller_->layers()[static_cast<std::size_t>(layer)];
    for (const AnimatorStateTransition& t : def.anyStateTransitions) {
        // Exit times are not looked at in this loop. Without this test, a condition that stays
        // true would restart its own destination again and again.
        if (t.destinationState == lr.current && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) return Fire(layer, t);
    }
    const AnimatorState& current = def.states[static_cast<std::size_t>(lr.current)];
    bool timed = false;
    for (const AnimatorStateTransition& t : current.transitions) {
        if (t.hasExitTime) {
            timed = true;
            if (!ExitTimeReached(current, t.exitTime, n0, n1)) continue;
        }
        if (ConditionsHold(t)) return Fire(layer, t);
    }
    // Lets Step skip the layer until a value or the state changes. An exit time can come due by
    // the clock alone, so one such transition in the state forces -1, which keeps Quiet false.
    lr.quietState = timed ? -1 : lr.current;
    lr.quietVersion = valuesVersion_;
    return false;
}

bool Animator::Fire(int layer, const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        // Only triggers are consumed; a Bool in the same conditions keeps its value. Raising the
        // version wakes layers whose quiet result rests on the old value.
        if (controller_->parameters()[static_cast<std::size_t>(c.parameterIndex)].type ==
            AnimatorControllerParameterType::Trigger) {
            values_[static_cast<std::size_t>(c.parameterIndex)].b = false;
            ++valuesVersion_;
        }
    }
    LayerRuntime& lr = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& dest =
        controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(t.destinationState)];
    // The offset is a fraction of the destination's length, while the duration below is used as
    // seconds: offset 0.5 into a 2 second state starts at 1 second.
    const double start = static_cast<double>(t.offset) * static_cast<double>(dest.length);
    if (t.duration <= 0.0f) {
        lr.current = t.destinationState;
        lr.time = start;
        lr.next = -1;
        return true;
    }
    lr.next = t.destinationState;
    lr.nextTime = start;
    lr.transitionTime = 0.0;
    lr.transitionDuration = t.duration;
    return true;
}

void Animator::AddPoses(int layer, int state, double time, float weight) {
    const AnimatorState& s =
        controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    if (s.poses.empty() || !(weight > 0.0f)) return;
    std::vector<int>& slots = layers_[static_cast<std::size_t>(layer)].slots[static_cast<std::size_t>(state)];
    // First use of this state since the last reset: each track path is looked up once, and the
    // slots keep the order of the tracks, as poses_.Add gets both lists together.
    if (slots.size() != s.poses.size()) {
        slots.clear();
        for (const PoseTrack& track : s.poses) slots.push_back(poses_.Slot(track.path));
    }
    poses_.Add(s.poses, slots, PoseTime(s, time), weight);
}

void Animator::ApplyPoses(int layer) {
    LayerRuntime& lr = layers_[static_cast<std::size_t>(layer)];
    if (lr.next >= 0) {
        // A blend is not the pose of a single state, so the shortcut in the other branch must not
        // match after it.
        lr.heldState = -1;
        // The two weights add up to 1: 0.1 seconds into a 0.4 second crossfade, the destination
        // gets 0.25 and the source 0.75.
        const float w = static_cast<float>(std::clamp(lr.transitionTime / lr.transitionDuration, 0.0, 1.0));
        AddPoses(layer, lr.current, lr.time, 1.0f - w);
        AddPoses(layer, lr.next, lr.nextTime, w);
    } else {
        // A pose already in place is not sampled and compared again.
        const AnimatorState& s =
            controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(lr.current)];
        if (s.poses.empty()) return;
        const std::uint32_t t = std::bit_cast<std::uint32_t>(PoseTime(s, lr.time));
        // A finished one-shot clamps to pose time 1 in every step, so its bits equal heldTime and
        // the work is skipped; with posesHold the time does not matter. StillHeld must agree too,
        // and its slots are filled by then, because heldState is set only after AddPoses has run.
        if (lr.heldState == lr.current && (s.posesHold || t == lr.heldTime) &&
            poses_.StillHeld(lr.slots[static_cast<std::size_t>(lr.current)])) {
            return;
        }
        AddPoses(layer, lr.current, lr.time, 1.0f);
        lr.heldState = lr.current;
        lr.heldTime = t;
    }
    if (poses_.HasPending()) poses_.Apply(*transform(), gameObject()->name());
}

}  // namespace engine
