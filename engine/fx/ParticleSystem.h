#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Values as in the commercial engine's enumerations.
enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Circle = 10 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemCurveMode { Constant = 0, Curve = 1, TwoConstants = 3 };
enum class ParticleSystemGradientMode { Color = 0, TwoColors = 2 };
enum class ParticleSystemAnimationType { WholeSheet = 0, SingleRow = 1 };
// How the emitter's scale applies; set from code (scene documents do not carry it).
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };

// A simple CPU particle emitter: emission over time and in bursts from a
// sphere, hemisphere, cone, box or circle; particles fly straight under
// gravity until their lifetime runs out.
//
// The ParticleUpdateSystem steps every enabled system once per frame after
// Update and routines by the scaled frame time (unscaled with
// main().useUnscaledTime). While the engine draws no frames that step keeps
// the particles' count, lifetimes and the emitter's state exactly but leaves
// the rest of each particle (position, motion, size, turn, tint) unset. Its random numbers come from its own generator,
// seeded with randomSeed each time it starts from the beginning, so the same
// seed gives the same particles; it never touches engine::Random.
//
// Stop() ends the emission and lets the live particles die out (isPlaying
// stays true until they have); Stop with StopEmittingAndClear or Clear()
// removes them at once. Restart from the beginning with
// Stop(true, StopEmittingAndClear) then Play().
class ParticleSystem : public Behaviour {
    ENGINE_CLASS(ParticleSystem, Behaviour)
public:
    // A value that is a constant, a curve over the normalised time of the
    // cycle or of a particle's life, or random between two constants.
    struct MinMaxCurve {
        ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
        float constant = 0.0f;
        float constantMin = 0.0f;
        float constantMax = 0.0f;
        AnimationCurve curve;
        float curveMultiplier = 1.0f;

        MinMaxCurve() = default;
        MinMaxCurve(float value) : constant(value), constantMin(value), constantMax(value) {}  // NOLINT
        MinMaxCurve(float min, float max)
            : mode(ParticleSystemCurveMode::TwoConstants), constant(max), constantMin(min), constantMax(max) {}
        MinMaxCurve(float multiplier, AnimationCurve c)
            : mode(ParticleSystemCurveMode::Curve), curve(std::move(c)), curveMultiplier(multiplier) {}

        // t: normalised time; random01: where between the two constants.
        float Evaluate(float t, float random01) const;
        void VisitFields(FieldVisitor& v);
    };

    struct MinMaxGradient {
        ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
        engine::Color color = engine::Color::white();
        engine::Color colorMin = engine::Color::white();
        engine::Color colorMax = engine::Color::white();

        MinMaxGradient() = default;
        MinMaxGradient(const engine::Color& c) : color(c), colorMin(c), colorMax(c) {}  // NOLINT
        MinMaxGradient(const engine::Color& min, const engine::Color& max)
            : mode(ParticleSystemGradientMode::TwoColors), color(max), colorMin(min), colorMax(max) {}

        engine::Color Evaluate(float random01) const;
        void VisitFields(FieldVisitor& v);
    };

    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        MinMaxCurve count = MinMaxCurve(30.0f);
        int cycleCount = 1;  // 0: repeat for the whole cycle
        float repeatInterval = 0.01f;
        float probability = 1.0f;

        Burst() = default;
        Burst(float time_, float count_) : time(time_), count(count_) {}
        void VisitFields(FieldVisitor& v);
    };

    struct MainModule {
        float duration = 5.0f;  // one cycle, clamped to at least 0.05 s
        bool loop = true;
        float startDelay = 0.0f;
        MinMaxCurve startLifetime = MinMaxCurve(5.0f);
        MinMaxCurve startSpeed = MinMaxCurve(5.0f);
        MinMaxCurve startSize = MinMaxCurve(1.0f);
        MinMaxCurve startRotation = MinMaxCurve(0.0f);  // degrees
        MinMaxGradient startColor;
        float gravityModifier = 0.0f;  // times (0, -9.81, 0) in world space
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        Ref<Transform> customSimulationSpace;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        // Read by whoever draws the particles; not part of the document.
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;

        void VisitFields(FieldVisitor& v);
    };

    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = MinMaxCurve(10.0f);  // particles per second
        std::vector<Burst> bursts;

        void VisitFields(FieldVisitor& v);
    };

    // Where particles start and which way they fly, in the emitter's space:
    // Sphere / Hemisphere (+z half) inside `radius`, outwards; Cone along +z
    // from a disc of `radius`, opening by `angle` degrees at its rim; Box
    // inside the unit box times `scale`, along +z; Circle on the xy disc,
    // outwards. `position`, `rotation` (Euler degrees) and `scale` place the shape.
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;
        Vector3 position;
        Vector3 rotation;
        Vector3 scale = Vector3::one();

        void VisitFields(FieldVisitor& v);
    };

    // A texture split into numTilesX × numTilesY frames (row 0 at the top)
    // played over each particle's life.
    struct TextureSheetAnimationModule {
        bool enabled = false;
        int numTilesX = 1;
        int numTilesY = 1;
        ParticleSystemAnimationType animation = ParticleSystemAnimationType::WholeSheet;
        int rowIndex = 0;  // SingleRow
        MinMaxCurve frameOverTime = MinMaxCurve(1.0f, AnimationCurve{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
        MinMaxCurve startFrame = MinMaxCurve(0.0f);
        int cycleCount = 1;

        void VisitFields(FieldVisitor& v);
    };

    // A live particle, in simulation space (the emitter's for Local, world for World).
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float rotation = 0.0f;  // degrees about the view axis
        float angularVelocity = 0.0f;
        float startSize = 1.0f;
        engine::Color startColor = engine::Color::white();
        float remainingLifetime = 0.0f;
        float startLifetime = 0.0f;
        std::uint32_t randomSeed = 0;

        float GetCurrentSize(const ParticleSystem& /*system*/) const { return startSize; }
        Vector3 GetCurrentSize3D(const ParticleSystem& /*system*/) const { return {startSize, startSize, startSize}; }
        engine::Color GetCurrentColor(const ParticleSystem& /*system*/) const { return startColor; }
    };

    ~ParticleSystem() override;

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }
    TextureSheetAnimationModule& textureSheetAnimation() { return textureSheet_; }
    const TextureSheetAnimationModule& textureSheetAnimation() const { return textureSheet_; }

    std::uint32_t randomSeed() const { return randomSeed_; }
    void SetRandomSeed(std::uint32_t seed) { randomSeed_ = seed; }
    // When true each start draws a new seed (from the instance and a start counter, still repeatable per run).
    bool useAutoRandomSeed() const { return useAutoRandomSeed_; }
    void SetUseAutoRandomSeed(bool value) { useAutoRandomSeed_ = value; }

    // withChildren: this system and every ParticleSystem below it on active objects.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Advances by t seconds now (from the beginning when restart), in steps of
    // Time::fixedDeltaTime() when fixedTimeStep, and leaves the system paused.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    // Emits count particles at once.
    void Emit(int count);
    // Live particles, or more to come.
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }

    // Copies the live particles into `out` (resized to the count); returns the count.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first `size` of `particles` (all
    // when negative), up to maxParticles. Particles without lifetime left go at the next step.
    void SetParticles(const std::vector<Particle>& particles, int size = -1);

    // For renderers: simulation space to world, a particle's world position,
    // and its texture-sheet frame (0 when the sheet is off) and UV rectangle
    // (x, y: left and bottom; v grows upwards, row 0 at the top).
    Matrix4x4 simulationToWorldMatrix() const;
    Vector3 GetWorldPosition(const Particle& particle) const;
    int GetTextureSheetFrame(const Particle& particle) const;
    Rect GetTextureSheetUV(const Particle& particle) const;

    void VisitOwnFields(FieldVisitor& v);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ParticleUpdateSystem;

    enum class State { Stopped, Playing, Paused };

    // xorshift128, private to this system.
    struct Rng {
        std::uint32_t s0 = 1, s1 = 2, s2 = 3, s3 = 4;
        void Seed(std::uint32_t seed);
        std::uint32_t Next();
        float Value();  // [0, 1]
    };

    std::vector<ParticleSystem*> Targets(bool withChildren) const;
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Restart();  // back to the beginning of the first cycle, no particles
    void SimulateSelf(float t, bool restart, bool fixedTimeStep);
    // moving false: only what decides which particles live (their count,
    // lifetimes and the emitter's state and random numbers) is kept, not
    // where they are, how big, turned or tinted (for an engine that draws no frames).
    void Step(float deltaTime, bool moving);
    void Emit(int count, float cycleT, bool moving);
    void EmitOne(float cycleT, bool moving);
    // How many numbers a shape sample takes, and the sample made from them.
    int ShapeDraws() const;
    void SampleShape(const float* draws, Vector3& position, Vector3& direction) const;
    // The emitter's space to simulation space, and world gravity in simulation space.
    Matrix4x4 EmitterToSimulation() const;
    const Transform* SimulationTransform() const;
    float Duration() const;

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    TextureSheetAnimationModule textureSheet_;
    std::uint32_t randomSeed_ = 0;
    bool useAutoRandomSeed_ = false;

    State state_ = State::Stopped;
    bool emitting_ = false;
    double time_ = 0.0;
    double delayLeft_ = 0.0;
    double rateCarry_ = 0.0;
    std::vector<int> burstsFired_;
    std::uint32_t starts_ = 0;
    Rng rng_;
    std::vector<Particle> particles_;
    bool registered_ = false;
};

}  // namespace engine

ENGINE_ENUM(engine::ParticleSystemSimulationSpace, {0, "Local"}, {1, "World"}, {2, "Custom"});
ENGINE_ENUM(engine::ParticleSystemShapeType, {0, "Sphere"}, {2, "Hemisphere"}, {4, "Cone"}, {5, "Box"}, {10, "Circle"});
ENGINE_ENUM(engine::ParticleSystemStopBehavior, {0, "StopEmittingAndClear"}, {1, "StopEmitting"});
ENGINE_ENUM(engine::ParticleSystemCurveMode, {0, "Constant"}, {1, "Curve"}, {3, "TwoConstants"});
ENGINE_ENUM(engine::ParticleSystemGradientMode, {0, "Color"}, {2, "TwoColors"});
ENGINE_ENUM(engine::ParticleSystemAnimationType, {0, "WholeSheet"}, {1, "SingleRow"});
ENGINE_ENUM(engine::ParticleSystemScalingMode, {0, "Hierarchy"}, {1, "Local"}, {2, "Shape"});
