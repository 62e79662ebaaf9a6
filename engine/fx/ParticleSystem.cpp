/*
 * Runs a particle emitter on the CPU: it keeps a list of live particles, ages and moves them, and
 * adds new ones from a rate, from bursts or by hand. The control calls only change the play state,
 * the emission flag and the cycle clock. Step does the work, and does it only in the Playing
 * state. There the old particles are handled before new ones are emitted, so a new particle keeps
 * its full lifetime until the next step. Randomness comes from one generator that Restart seeds,
 * so the order of draws is part of the result.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleUpdateSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

ENGINE_COMPONENT(engine::ParticleSystem)

namespace engine {

namespace {

constexpr float kGravity = -9.81f;
// The floor keeps divisions by the duration finite and lets the cycle loop in Step advance; with a
// duration of zero a looping system would never use up its step.
constexpr float kMinDuration = 0.05f;
// Emission counts are float sums of frame times: this much of a particle counts as a whole one.
constexpr double kCountTolerance = 1e-4;
// Absorbs rounding when times are compared, so a burst or cycle end that falls due within a
// microsecond still counts as reached.
constexpr double kTimeTolerance = 1e-6;
// Lifetimes run down by float frame times: a particle with less left than this is dead.
constexpr float kLifeTolerance = 1e-5f;

// Rounds towards minus infinity, so negative input wraps upwards: -0.25 gives 0.75, and 1.0 gives
// 0.
float Frac(float v) { return v - std::floor(v); }

// Both the xor-shifts and the odd multipliers can be undone, so different inputs give different
// outputs. Zero stays zero, which is why the callers combine their input with constants first.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

// ---- records ----

float ParticleSystem::MinMaxCurve::Evaluate(float t, float random01) const {
    // Curve mode ignores random01 and the constant modes ignore t. Callers in this class pass a
    // freshly drawn number whatever the mode, so switching modes does not shift the random
    // sequence. With constants 2 and 6, a random01 of 0.25 gives 3.
    switch (mode) {
        case ParticleSystemCurveMode::Curve: return curve.Evaluate(t) * curveMultiplier;
        case ParticleSystemCurveMode::TwoConstants: return Mathf::LerpUnclamped(constantMin, constantMax, random01);
        default: return constant;
    }
}

// Visits the values of every mode, not just the active one.
void ParticleSystem::MinMaxCurve::VisitFields(FieldVisitor& v) {
    Field(v, "mode", mode);
    Field(v, "constant", constant);
    Field(v, "constantMin", constantMin);
    Field(v, "constantMax", constantMax);
    Field(v, "curve", curve);
    Field(v, "curveMultiplier", curveMultiplier);
}

engine::Color ParticleSystem::MinMaxGradient::Evaluate(float random01) const {
    if (mode == ParticleSystemGradientMode::TwoColors) return engine::Color::LerpUnclamped(colorMin, colorMax, random01);
    return color;
}

void ParticleSystem::MinMaxGradient::VisitFields(FieldVisitor& v) {
    Field(v, "mode", mode);
    Field(v, "color", color);
    Field(v, "colorMin", colorMin);
    Field(v, "colorMax", colorMax);
}

void ParticleSystem::Burst::VisitFields(FieldVisitor& v) {
    Field(v, "time", time);
    Field(v, "count", count);
    Field(v, "cycleCount", cycleCount);
    Field(v, "repeatInterval", repeatInterval);
    Field(v, "probability", probability);
}

void ParticleSystem::MainModule::VisitFields(FieldVisitor& v) {
    Field(v, "duration", duration);
    Field(v, "loop", loop);
    Field(v, "startDelay", startDelay);
    Field(v, "startLifetime", startLifetime);
    Field(v, "startSpeed", startSpeed);
    Field(v, "startSize", startSize);
    Field(v, "startRotation", startRotation);
    Field(v, "startColor", startColor);
    Field(v, "gravityModifier", gravityModifier);
    Field(v, "simulationSpace", simulationSpace);
    Field(v, "customSimulationSpace", customSimulationSpace);
    Field(v, "simulationSpeed", simulationSpeed);
    Field(v, "useUnscaledTime", useUnscaledTime);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "maxParticles", maxParticles);
}

void ParticleSystem::EmissionModule::VisitFields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "rateOverTime", rateOverTime);
    Field(v, "bursts", bursts);
}

void ParticleSystem::ShapeModule::VisitFields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "shapeType", shapeType);
    Field(v, "radius", radius);
    Field(v, "angle", angle);
    Field(v, "position", position);
    Field(v, "rotation", rotation);
    Field(v, "scale", scale);
}

void ParticleSystem::TextureSheetAnimationModule::VisitFields(FieldVisitor& v) {
    Field(v, "enabled", enabled);
    Field(v, "numTilesX", numTilesX);
    Field(v, "numTilesY", numTilesY);
    Field(v, "animation", animation);
    Field(v, "rowIndex", rowIndex);
    Field(v, "frameOverTime", frameOverTime);
    Field(v, "startFrame", startFrame);
    Field(v, "cycleCount", cycleCount);
}

void ParticleSystem::VisitOwnFields(FieldVisitor& v) {
    Field(v, "main", main_);
    Field(v, "emission", emission_);
    Field(v, "shape", shape_);
    Field(v, "textureSheetAnimation", textureSheet_);
    // The seed passes through a signed 64-bit value so that the whole unsigned 32-bit range fits.
    // It is written back because the visitor may have changed it; only the low 32 bits are kept.
    std::int64_t seed = randomSeed_;
    Field(v, "randomSeed", seed);
    randomSeed_ = static_cast<std::uint32_t>(seed);
    Field(v, "useAutoRandomSeed", useAutoRandomSeed_);
}

// ---- random ----

void ParticleSystem::Rng::Seed(std::uint32_t seed) {
    // Each word is mixed from the one before it, so neighbouring seeds such as 1 and 2 start from
    // unrelated states.
    s0 = Mix(seed ^ 0x9E3779B9u);
    s1 = Mix(s0 + 0x6A09E667u);
    s2 = Mix(s1 + 0xBB67AE85u);
    s3 = Mix(s2 + 0x3C6EF372u);
    // An all-zero state would make Next return zero for ever.
    if ((s0 | s1 | s2 | s3) == 0) s0 = 1;
}

std::uint32_t ParticleSystem::Rng::Next() {
    std::uint32_t t = s0 ^ (s0 << 11);
    s0 = s1;
    s1 = s2;
    s2 = s3;
    s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
    return s3;
}

// Dropping the low 8 bits leaves a number that a float holds exactly; dividing by 2^24 - 1 then
// maps it to the range.
float ParticleSystem::Rng::Value() {
    return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);  // 24 bits, both ends reachable
}

// ---- lifecycle ----

ParticleSystem::~ParticleSystem() {
    // The update system was given a plain pointer to this object, so the entry must go before the
    // object does. The engine or the system may already be gone by then, hence the checks.
    if (registered_ && Engine::HasCurrent()) {
        if (auto* system = Engine::Current().FindSystem<ParticleUpdateSystem>()) system->Remove(this);
    }
}

// The flag prevents a second registration. With playOnAwake the system plays at each enabling, not
// just the first, and starts from the beginning because OnDisable has cleared it.
void ParticleSystem::OnEnable() {
    if (!registered_) {
        Engine::Current().GetSystem<ParticleUpdateSystem>().Add(this);
        registered_ = true;
    }
    if (main_.playOnAwake) PlaySelf();
}

// Can run twice, as on disable and then destroy: the second call finds registered_ false and only
// clears again.
void ParticleSystem::OnDisable() {
    if (registered_) {
        if (auto* system = Engine::HasCurrent() ? Engine::Current().FindSystem<ParticleUpdateSystem>() : nullptr) {
            system->Remove(this);
        }
        registered_ = false;
    }
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnDestroy() { OnDisable(); }

// ---- control ----

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) const {
    // The search covers active objects only, so this system can be missing from its own result; it
    // is then put in front, and a call always reaches the system it was made on. The const_cast
    // lets the const IsAlive share the list.
    if (!withChildren || gameObject() == nullptr) return {const_cast<ParticleSystem*>(this)};
    std::vector<ParticleSystem*> all = gameObject()->GetComponentsInChildren<ParticleSystem>(false);
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), const_cast<ParticleSystem*>(this));
    return all;
}

// NaN and infinity also fall back to the minimum, so an infinite duration means very short cycles,
// not an endless one.
float ParticleSystem::Duration() const {
    return std::isfinite(main_.duration) ? std::max(main_.duration, kMinDuration) : kMinDuration;
}

// Leaves state_ and emitting_ alone; the caller sets them to suit its case.
void ParticleSystem::Restart() {
    particles_.clear();
    time_ = 0.0;
    delayLeft_ = std::max(0.0f, main_.startDelay);
    rateCarry_ = 0.0;
    burstsFired_.assign(emission_.bursts.size(), 0);
    ++starts_;
    std::uint32_t seed = randomSeed_;
    // The start counter makes each start of one instance differ, and the instance ID separates
    // systems started equally often. The unsigned arithmetic wraps on overflow.
    if (useAutoRandomSeed_) seed = Mix(static_cast<std::uint32_t>(GetInstanceID()) * 0x9E3779B1u + starts_);
    rng_.Seed(seed);
}

// Starts, resumes or does nothing, depending on the state. Resuming from Paused leaves emitting_
// as it was, so a system paused while dying out goes on dying out and does not emit again.
void ParticleSystem::PlaySelf() {
    switch (state_) {
        case State::Playing:
            if (emitting_) return;
            if (particles_.empty()) {
                // Stopped and cleared: from the beginning, as from Stopped.
                Restart();
                emitting_ = true;
                return;
            }
            // Stopping: emission starts a new cycle; the live particles go on.
            time_ = 0.0;
            // Restart is not used here because it would remove the live particles and reseed the
            // generator.
            delayLeft_ = std::max(0.0f, main_.startDelay);
            rateCarry_ = 0.0;
            burstsFired_.assign(emission_.bursts.size(), 0);
            emitting_ = true;
            return;
        case State::Paused:
            state_ = State::Playing;
            return;
        case State::Stopped:
            Restart();
            state_ = State::Playing;
            emitting_ = true;
            return;
    }
}

// With no particles left the system is Stopped at once. Otherwise it is set to Playing, even from
// Paused, because Step must keep running to age the particles and then switch to Stopped itself.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || particles_.empty()) {
        particles_.clear();
        state_ = State::Stopped;
        time_ = 0.0;
        return;
    }
    state_ = State::Playing;  // the live particles die out
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->PlaySelf();
}

// Stopped systems are left alone, so a later Play starts them from the beginning instead of
// resuming.
void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        if (p->state_ == State::Playing) p->state_ = State::Paused;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (ParticleSystem* p : Targets(withChildren)) p->StopSelf(stopBehavior);
}

// Only the particles go. A system that is emitting carries on at its current cycle time, and one
// that was dying out becomes Stopped at its next step.
void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->particles_.clear();
}

// A system in its start delay, or paused while emitting, counts as alive even with no particles.
bool ParticleSystem::IsAlive(bool withChildren) const {
    for (ParticleSystem* p : Targets(withChildren)) {
        if (!p->particles_.empty() || (p->state_ != State::Stopped && p->emitting_)) return true;
    }
    return false;
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
    for (ParticleSystem* p : Targets(withChildren)) p->SimulateSelf(t, restart, fixedTimeStep);
}

// A stopped system restarts even when restart is false. In the other states emitting_ is kept, so
// a system that was dying out does not begin to emit. It ends up Paused, unless the last particle
// died on the way and Step made it Stopped.
void ParticleSystem::SimulateSelf(float t, bool restart, bool fixedTimeStep) {
    if (restart || state_ == State::Stopped) {
        Restart();
        emitting_ = true;
    }
    state_ = State::Playing;
    if (t > 0.0f && std::isfinite(t)) {
        const float step = fixedTimeStep ? Time::fixedDeltaTime() : t;
        if (step > 0.0f) {
            double left = t;
            // A t of 0.05 with a fixed step of 0.02 runs steps of 0.02, 0.02 and 0.01. The
            // tolerance avoids an extra tiny step from the float rounding of dt, and the state
            // check ends the loop once Step has stopped the system.
            while (left > kTimeTolerance && state_ == State::Playing) {
                const float dt = static_cast<float>(std::min<double>(left, step));
                Step(dt, true);
                left -= dt;
            }
        }
    }
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (state_ == State::Stopped) {
        // Particles emitted by hand live on without starting the emission.
        if (particles_.empty()) Restart();
        state_ = State::Playing;
        emitting_ = false;
    }
    // The position in the cycle selects the value on the start curves: 2.5 s into a 5 s cycle
    // gives 0.5.
    Emit(count, static_cast<float>(time_ / Duration()), true);
}

// ---- particles ----

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.assign(particles_.begin(), particles_.end());
    return static_cast<int>(out.size());
}

// The smallest limit wins: 10 particles with size 6 and maxParticles 4 keep the first 4. The play
// state does not change, so particles given to a stopped or paused system stay still until it
// plays.
void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int size) {
    std::size_t n = size < 0 ? particles.size() : std::min(particles.size(), static_cast<std::size_t>(size));
    n = std::min(n, static_cast<std::size_t>(std::max(0, main_.maxParticles)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

// Null stands for world space, and callers then skip the conversion. Custom without a transform
// set behaves like Local.
const Transform* ParticleSystem::SimulationTransform() const {
    switch (main_.simulationSpace) {
        case ParticleSystemSimulationSpace::World: return nullptr;
        case ParticleSystemSimulationSpace::Custom:
            if (Transform* t = main_.customSimulationSpace.get()) return t;
            return transform();
        default: return transform();
    }
}

Matrix4x4 ParticleSystem::simulationToWorldMatrix() const {
    const Transform* t = SimulationTransform();
    return t ? t->localToWorldMatrix() : Matrix4x4::identity();
}

// Read from right to left: emitter to world, then world to simulation space. In the usual Local
// case both are the same transform, and the identity saves the inverse.
Matrix4x4 ParticleSystem::EmitterToSimulation() const {
    const Transform* sim = SimulationTransform();
    const Transform* self = transform();
    if (sim == self) return Matrix4x4::identity();
    if (sim == nullptr) return self->localToWorldMatrix();
    return sim->worldToLocalMatrix() * self->localToWorldMatrix();
}

Vector3 ParticleSystem::GetWorldPosition(const Particle& particle) const {
    const Transform* t = SimulationTransform();
    return t ? t->TransformPoint(particle.position) : particle.position;
}

// Turns the particle's age into a fraction of the sheet, then into an index. On a 4 x 2 sheet with
// the default linear curve, a particle at 60 % of its life gives floor(0.6 * 8) = 4, the first
// frame of the second row. startFrame is added as a fraction too, not as a frame number.
int ParticleSystem::GetTextureSheetFrame(const Particle& p) const {
    const TextureSheetAnimationModule& ts = textureSheet_;
    if (!ts.enabled) return 0;
    const int tx = std::max(1, ts.numTilesX);
    const int ty = std::max(1, ts.numTilesY);
    const int frames = tx * ty;
    const float life = p.startLifetime > 0.0f ? Mathf::Clamp01(1.0f - p.remainingLifetime / p.startLifetime) : 1.0f;
    const float cycled = ts.cycleCount > 1 ? Frac(life * static_cast<float>(ts.cycleCount)) : life;
    // Derived from the particle's own seed, so the random choice stays the same from one call to
    // the next.
    const float random01 = static_cast<float>(p.randomSeed >> 8) * (1.0f / 16777215.0f);
    const float f = Mathf::Clamp01(Frac(ts.frameOverTime.Evaluate(cycled, random01) + ts.startFrame.Evaluate(life, random01)));
    int frame = 0;
    if (ts.animation == ParticleSystemAnimationType::SingleRow) {
        frame = tx * std::clamp(ts.rowIndex, 0, ty - 1) + static_cast<int>(std::floor(f * static_cast<float>(tx)));
    } else {
        frame = static_cast<int>(std::floor(f * static_cast<float>(frames)));
    }
    // Rounding can bring f to exactly 1, which gives an index one past the end of the sheet; the
    // modulo takes it back to 0.
    return ((frame % frames) + frames) % frames;
}

// Rows count down from the top while v grows upwards. Frame 5 of a 4 x 2 sheet is row 1, column 1,
// which gives x 0.25, y 0, width 0.25 and height 0.5.
Rect ParticleSystem::GetTextureSheetUV(const Particle& p) const {
    if (!textureSheet_.enabled) return Rect(0.0f, 0.0f, 1.0f, 1.0f);
    const int tx = std::max(1, textureSheet_.numTilesX);
    const int ty = std::max(1, textureSheet_.numTilesY);
    const int frame = GetTextureSheetFrame(p);
    const int row = frame / tx;
    const int column = frame % tx;
    const float h = 1.0f / static_cast<float>(ty);
    const float top = 1.0f - static_cast<float>(row) / static_cast<float>(ty);
    return Rect(static_cast<float>(column) / static_cast<float>(tx), top - h, 1.0f / static_cast<float>(tx), h);
}

// ---- simulation ----

int ParticleSystem::ShapeDraws() const {
    const ShapeModule& s = shape_;
    if (!s.enabled) return 0;
    switch (s.shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere:
        case ParticleSystemShapeType::Box: return 3;
        case ParticleSystemShapeType::Circle: return 2;
        case ParticleSystemShapeType::Cone: return std::max(0.0f, s.radius) > 0.0f ? 2 : 3;
    }
    return 0;
}

void ParticleSystem::SampleShape(const float* u, Vector3& position, Vector3& direction) const {
    const ShapeModule& s = shape_;
    position = Vector3::zero();
    direction = Vector3::forward();
    if (!s.enabled) return;
    const float radius = std::max(0.0f, s.radius);
    switch (s.shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            // A uniform direction, then a radius with uniform volume density.
            const float z = u[0] * 2.0f - 1.0f;
            const float a = u[1] * 2.0f * Mathf::PI;
            const float rxy = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vector3(rxy * std::cos(a), rxy * std::sin(a), z);
            // Folding the lower half onto the upper one keeps the directions uniform without
            // another draw.
            if (s.shapeType == ParticleSystemShapeType::Hemisphere) direction.z = std::fabs(direction.z);
            // The cube root offsets the growth of volume with radius: a draw of 0.125 lands at
            // half the radius, which encloses an eighth of the sphere.
            position = direction * (radius * std::cbrt(u[2]));
            break;
        }
        case ParticleSystemShapeType::Circle: {
            const float a = u[0] * 2.0f * Mathf::PI;
            direction = Vector3(std::cos(a), std::sin(a), 0.0f);
            // The square root does the same for area: a draw of 0.25 lands at half the radius,
            // which encloses a quarter of the disc.
            position = direction * (radius * std::sqrt(u[1]));
            break;
        }
        case ParticleSystemShapeType::Box: {
            position = Vector3(u[0] - 0.5f, u[1] - 0.5f, u[2] - 0.5f);
            direction = Vector3::forward();
            break;
        }
        case ParticleSystemShapeType::Cone: {
            const float a = u[0] * 2.0f * Mathf::PI;
            const float r = std::sqrt(u[1]);  // fraction of the radius, uniform over the disc
            // With an angle of 25 degrees, a start point halfway to the rim tilts by 12.5 degrees.
            const float maxTilt = std::clamp(s.angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
            // The direction tilts outwards with the distance from the axis; a point cone spreads at random.
            const float tilt = radius > 0.0f ? maxTilt * r : maxTilt * std::sqrt(u[2]);
            const Vector3 radial(std::cos(a), std::sin(a), 0.0f);
            position = radial * (radius * r);
            direction = Vector3(radial.x * std::sin(tilt), radial.y * std::sin(tilt), std::cos(tilt));
            break;
        }
    }
    const Quaternion rot = Quaternion::Euler(s.rotation);
    // Scale comes first, along the shape's own axes, then rotation, then the offset. The direction
    // is only rotated, so a stretched shape does not bend the flight paths.
    position = rot * Vector3::Scale(position, s.scale) + s.position;
    direction = (rot * direction).normalized();
}

// Leaves without drawing when the system is full. Otherwise the numbers are drawn in a fixed order
// before any is used; adding, removing or reordering a draw changes the particles that a given
// seed produces.
void ParticleSystem::EmitOne(float cycleT, bool moving) {
    const int cap = std::max(0, main_.maxParticles);
    if (static_cast<int>(particles_.size()) >= cap) return;
    // The same numbers are drawn either way, so the particles that live and die do not depend on it.
    float shape[3];
    const int draws = ShapeDraws();
    for (int i = 0; i < draws; ++i) shape[i] = rng_.Value();
    const float speedDraw = rng_.Value();
    const float lifetimeDraw = rng_.Value();
    const float sizeDraw = rng_.Value();
    const float rotationDraw = rng_.Value();
    const float colorDraw = rng_.Value();
    Particle p;
    p.randomSeed = rng_.Next();
    p.startLifetime = std::max(0.0f, main_.startLifetime.Evaluate(cycleT, lifetimeDraw));
    p.remainingLifetime = p.startLifetime;
    // No particle is added for a lifetime of zero or less, though its random numbers have been
    // used up.
    if (!(p.startLifetime > 0.0f)) return;
    if (moving) {
        Vector3 pos;
        Vector3 dir;
        SampleShape(shape, pos, dir);
        const float speed = main_.startSpeed.Evaluate(cycleT, speedDraw);
        p.startSize = main_.startSize.Evaluate(cycleT, sizeDraw);
        p.rotation = main_.startRotation.Evaluate(cycleT, rotationDraw);
        p.startColor = main_.startColor.Evaluate(colorDraw);
        const Matrix4x4 m = EmitterToSimulation();
        p.position = m.MultiplyPoint3x4(pos);
        // Normalising after the matrix keeps the emitter's scale out of the speed, while the start
        // position does take that scale.
        p.velocity = m.MultiplyVector(dir).normalized() * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count, float cycleT, bool moving) {
    for (int i = 0; i < count; ++i) EmitOne(cycleT, moving);
}

// Ages, moves and removes the old particles, then emits for the same time span. A simulationSpeed
// of zero or less makes the step do nothing.
void ParticleSystem::Step(float deltaTime, bool moving) {
    if (state_ != State::Playing) return;
    const double dt = static_cast<double>(deltaTime) * static_cast<double>(main_.simulationSpeed);
    if (!(dt > 0.0)) return;
    const float fdt = static_cast<float>(dt);

    // Age and move the live particles.
    if (moving) {
        Vector3 gravity(0.0f, kGravity * main_.gravityModifier, 0.0f);
        // Gravity points down in the world, so for a rotated simulation space it is converted once
        // per step.
        if (const Transform* sim = SimulationTransform()) gravity = sim->InverseTransformDirection(gravity);
        for (Particle& p : particles_) {
            p.remainingLifetime -= fdt;
            // Velocity is updated before position, so the new speed already counts in this step:
            // from rest, 0.1 s at 9.81 gives a speed of 0.981 and a drop of 0.0981. Results
            // therefore depend slightly on the step size.
            p.velocity += gravity * fdt;
            p.position += p.velocity * fdt;
            p.rotation += p.angularVelocity * fdt;
        }
    } else {
        for (Particle& p : particles_) p.remainingLifetime -= fdt;
    }
    // The negated comparison also removes particles whose lifetime is NaN. The survivors keep
    // their order.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return !(p.remainingLifetime > kLifeTolerance); }),
                     particles_.end());
    const std::size_t cap = static_cast<std::size_t>(std::max(0, main_.maxParticles));
    // maxParticles may have been lowered since the last step; the cut takes the end of the list,
    // where new particles are appended.
    if (particles_.size() > cap) particles_.resize(cap);

    // Emit for the elapsed part of the cycle, wrapping looping cycles.
    double left = dt;
    // Only the time left after the delay goes to emission: a delay of 0.03 in a step of 0.05
    // leaves 0.02.
    if (emitting_ && delayLeft_ > 0.0) {
        const double used = std::min(delayLeft_, left);
        delayLeft_ -= used;
        left -= used;
    }
    const double duration = Duration();
    // Bursts can be added or removed through emission() while the system plays; new entries start
    // with none fired.
    if (burstsFired_.size() != emission_.bursts.size()) burstsFired_.resize(emission_.bursts.size(), 0);
    // Splits the step at cycle ends. With a looping duration of 1, a time of 0.9 and a step of
    // 0.3, it runs spans of 0.1 and 0.2, so bursts at the start of the new cycle are not missed.
    while (emitting_ && left > 0.0) {
        const double span = std::min(left, duration - time_);
        const double end = time_ + span;
        if (emission_.enabled) {
            const float cycleT = static_cast<float>(end / duration);
            // Fractions of a particle carry over between steps: a rate of 10 with steps of 0.016
            // adds 0.16 each time, so the seventh step reaches 1.12, emits one and keeps 0.12.
            rateCarry_ += std::max(0.0f, emission_.rateOverTime.Evaluate(cycleT, rng_.Value())) * span;
            const double whole = std::floor(rateCarry_ + kCountTolerance);
            rateCarry_ -= whole;
            // The limit keeps the conversion to int in range; EmitOne stops at maxParticles in any
            // case.
            Emit(static_cast<int>(std::min(whole, 1e6)), cycleT, moving);
            for (std::size_t i = 0; i < emission_.bursts.size(); ++i) {
                const Burst& b = emission_.bursts[i];
                // The lower bound makes each repeat later than the last, so a burst without a
                // cycle limit reaches the end of the cycle and leaves the loop below.
                const double interval = std::max(0.0001f, b.repeatInterval);
                // Fires every repeat that is due by the end of this span, so a long step catches
                // up. A burst at 1 s with two cycles and an interval of 0.5 fires at 1.0 and 1.5.
                while (b.cycleCount <= 0 || burstsFired_[i] < b.cycleCount) {
                    const double at = static_cast<double>(b.time) + burstsFired_[i] * interval;
                    if (at > end + kTimeTolerance || at > duration + kTimeTolerance) break;
                    // Counted before the probability is tried, so a repeat that fails its roll is
                    // not tried again.
                    ++burstsFired_[i];
                    if (b.probability >= 1.0f || rng_.Value() < b.probability) {
                        const float n = b.count.Evaluate(static_cast<float>(at / duration), rng_.Value());
                        Emit(static_cast<int>(std::floor(std::max(0.0f, n) + static_cast<float>(kCountTolerance))),
                             cycleT, moving);
                    }
                }
            }
        }
        time_ = end;
        left -= span;
        if (time_ >= duration - kTimeTolerance) {
            if (main_.loop) {
                // rateCarry_ is kept across the wrap so that the rate stays even, while the bursts
                // are armed again for the new cycle.
                time_ = 0.0;
                std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
            } else {
                // A single cycle holds its time at the end while the remaining particles die out.
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    // The natural end of a system that no longer emits; one that still emits stays Playing even
    // with no particles.
    if (!emitting_ && particles_.empty()) {
        state_ = State::Stopped;
        time_ = 0.0;
    }
}

}  // namespace engine
