/*
 * Checks when particles are born, how they move and when they die, along with the play, pause and
 * stop states of the system. Most tests build a system with MakeSystem, step it in frames of 0.02
 * s with Tick or TickFor, or directly with Simulate, and then compare counts or copies of the live
 * particles. Expected counts follow from rate, bursts, lifetime and cap. Several tests compare two
 * runs value by value, which works only because a system's random numbers come from its own seed.
 */
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DocumentContext.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using PS = ParticleSystem;

namespace {

class ParticleSystemTest : public testing_support::TestWorld {
protected:
    // A system configured before it is enabled (so playOnAwake starts it with these settings).
    PS* MakeSystem(const std::function<void(PS&)>& configure, const char* name = "Fx") {
        GameObject* go = Make(name);
        go->SetActive(false);
        auto* ps = go->AddComponent<PS>();
        PS::MainModule& m = ps->main();
        m.startLifetime = 5.0f;
        m.startSpeed = 1.0f;
        ps->emission().rateOverTime = 0.0f;
        configure(*ps);
        go->SetActive(true);
        return ps;
    }
    // Returns copies, so a test can keep them and compare them with a later state of the same
    // system.
    static std::vector<PS::Particle> Particles(const PS& ps) {
        std::vector<PS::Particle> out;
        ps.GetParticles(out);
        return out;
    }
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountAtTheirTime) {
    PS* ps = MakeSystem([](PS& p) {
        p.emission().bursts = {PS::Burst(0.0f, 30.0f), PS::Burst(0.5f, 5.0f)};
        // Three cycles 0.1 s apart give 5 particles each at 0.5, 0.6 and 0.7 s. With the first 30
        // the count goes 30, 35, 45, and the 5 s lifetime keeps any from expiring meanwhile.
        p.emission().bursts[1].cycleCount = 3;
        p.emission().bursts[1].repeatInterval = 0.1f;
    });
    Tick();
    EXPECT_EQ(ps->particleCount(), 30);
    Tick(24);  // 0.5 s
    EXPECT_EQ(ps->particleCount(), 35);
    Tick(10);  // 0.7 s: the third repeat
    EXPECT_EQ(ps->particleCount(), 45);
    Tick(50);
    EXPECT_EQ(ps->particleCount(), 45) << "no more bursts in this cycle";

    PS* capped = MakeSystem([](PS& p) {
        p.main().maxParticles = 20;
        p.emission().bursts = {PS::Burst(0.0f, 30.0f)};
    });
    Tick();
    // The burst wants 30, but the cap cuts it to 20.
    EXPECT_EQ(capped->particleCount(), 20);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsItsCountPerSecond) {
    PS* ps = MakeSystem([](PS& p) { p.emission().rateOverTime = 10.0f; });
    TickFor(1.0);
    EXPECT_EQ(ps->particleCount(), 10);
    TickFor(1.5);
    // 2.5 s at 10 per second; the oldest particle is still well short of its 5 s lifetime.
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, ParticlesExpireAfterTheirLifetimeAndAOneShotSystemStops) {
    PS* ps = MakeSystem([](PS& p) {
        p.main().loop = false;
        p.main().duration = 1.0f;
        p.main().startLifetime = 0.5f;
        p.emission().bursts = {PS::Burst(0.0f, 10.0f)};
    });
    Tick(24);  // 0.48 s
    EXPECT_EQ(ps->particleCount(), 10);
    const std::vector<PS::Particle> live = Particles(*ps);
    // Being born at the end of frame 1, the particles have aged 23 frames or 0.46 s by frame 24.
    EXPECT_NEAR(live[0].remainingLifetime, 0.5f - 0.46f, 1e-4);  // emitted at the end of the first frame
    EXPECT_FLOAT_EQ(live[0].startLifetime, 0.5f);
    // By frame 26 they have aged 25 frames, the full 0.5 s.
    Tick(2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "the cycle runs to its end";
    // 24 + 2 + 24 frames make the 1 s duration. With loop off and no particle left, the system
    // stops by itself.
    Tick(24);  // 1.0 s
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieWhileClearRemovesThem) {
    PS* ps = MakeSystem([](PS& p) {
        p.main().startLifetime = 2.0f;
        p.emission().rateOverTime = 10.0f;
    });
    TickFor(1.0);
    ASSERT_EQ(ps->particleCount(), 10);

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    // A stopped system still counts as playing while it has live particles; isStopped() turns true
    // when the last one dies.
    EXPECT_TRUE(ps->isPlaying());
    TickFor(0.5);
    EXPECT_EQ(ps->particleCount(), 10) << "no new particles, the old ones live on";
    // 2.1 s have passed since Stop, longer than the 2 s lifetime, so even the youngest particle is
    // gone.
    TickFor(1.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    TickFor(1.0);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting()) << "Clear leaves the emission running";
    TickFor(0.5);
    // Emission went on at 10 per second after Clear, from an empty system.
    EXPECT_EQ(ps->particleCount(), 5);

    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    // Stopping with clear needs no time to run out: the particles go and the clock returns to 0 at
    // once.
    EXPECT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, SimulateRestartsOrContinuesAndLeavesTheSystemPaused) {
    PS* ps = MakeSystem([](PS& p) {
        p.emission().rateOverTime = 10.0f;
        p.main().playOnAwake = false;
    });
    EXPECT_TRUE(ps->isStopped());
    // Simulate steps the system inside the call, without a Tick, and works on one that was never
    // played.
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPaused());
    const std::vector<PS::Particle> first = Particles(*ps);

    // The last argument turns the restart off, so this second adds to the first: 20 particles at
    // time 2.
    ps->Simulate(1.0f, true, false);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_NEAR(ps->time(), 2.0f, 1e-4);
    Tick(10);
    EXPECT_EQ(ps->particleCount(), 20) << "a paused system is not stepped";

    ps->Simulate(1.0f);  // restart
    EXPECT_EQ(ps->particleCount(), 10);
    const std::vector<PS::Particle> again = Particles(*ps);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        // Exact equality is meant: a restart uses the same seed again and takes the same steps, so
        // no rounding can differ.
        EXPECT_EQ(again[i].position, first[i].position);
        EXPECT_EQ(again[i].randomSeed, first[i].randomSeed);
    }

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    TickFor(0.5);
    // Play goes on from the simulated state: 10 particles plus 0.5 s at 10 per second.
    EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollow) {
    for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        SCOPED_TRACE(EnumName(space));
        PS* ps = MakeSystem([&](PS& p) {
            p.main().simulationSpace = space;
            p.main().startSpeed = 2.0f;
            p.shape().enabled = false;  // from the origin along +z
            p.emission().bursts = {PS::Burst(0.0f, 1.0f)};
        });
        Transform* t = ps->transform();
        // The emitter is placed before the first Tick because the particle is born at the end of
        // that frame, from this position and rotation.
        t->SetPosition(Vector3(0, 1, 0));
        t->SetRotation(Quaternion::Euler(0, 90, 0));  // +z of the emitter is world +x
        Tick();
        t->SetPosition(Vector3(10, 1, 0));
        Tick(24);  // born at the end of the first frame, it has flown for 0.48 s
        ASSERT_EQ(ps->particleCount(), 1);
        const PS::Particle p = Particles(*ps)[0];
        const Vector3 world = ps->GetWorldPosition(p);
        // 24 frames at speed 2 give 0.96. In world space the particle is then at x = 0.96,
        // wherever the emitter went. In local space it is 0.96 along the emitter's z, and the move
        // to x = 10 carries it to 10.96.
        const float flown = 2.0f * 0.48f;
        if (space == ParticleSystemSimulationSpace::World) {
            EXPECT_NEAR(world.x, flown, 1e-3);
            EXPECT_NEAR(world.y, 1.0f, 1e-4);
            EXPECT_NEAR(p.velocity.x, 2.0f, 1e-4);
        } else {
            EXPECT_NEAR(p.position.z, flown, 1e-3);
            EXPECT_NEAR(world.x, 10.0f + flown, 1e-3);
        }
        // Takes this system out of play before the next space gets its own.
        ps->gameObject()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesWithoutTouchingRandom) {
    // Returns a configure function for MakeSystem with the seed bound by value, so that the three
    // systems differ in their seed alone.
    auto configure = [](std::uint32_t seed) {
        return [seed](PS& p) {
            p.SetRandomSeed(seed);
            p.main().startSpeed = PS::MinMaxCurve(1.0f, 3.0f);
            p.main().startSize = PS::MinMaxCurve(0.1f, 0.4f);
            p.main().gravityModifier = 1.0f;
            p.shape().shapeType = ParticleSystemShapeType::Sphere;
            p.emission().rateOverTime = 20.0f;
        };
    };
    Random::InitState(7);
    // The global generator must end in the state it started in, which shows that the systems draw
    // from generators of their own.
    const Random::State before = Random::state();
    PS* a = MakeSystem(configure(42), "A");
    PS* b = MakeSystem(configure(42), "B");
    PS* c = MakeSystem(configure(43), "C");
    TickFor(1.0);
    EXPECT_EQ(Random::state(), before);
    const auto pa = Particles(*a);
    const auto pb = Particles(*b);
    const auto pc = Particles(*c);
    ASSERT_EQ(pa.size(), 20u);
    ASSERT_EQ(pb.size(), pa.size());
    bool anyDifferent = false;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].position, pb[i].position);
        EXPECT_EQ(pa[i].velocity, pb[i].velocity);
        EXPECT_EQ(pa[i].startSize, pb[i].startSize);
        EXPECT_GE(pa[i].startSize, 0.1f);
        EXPECT_LE(pa[i].startSize, 0.4f);
        // One differing position is enough, since single values could coincide. The rate is a
        // constant, so seed 43 gives 20 particles as well and pc can be indexed alongside pa.
        anyDifferent = anyDifferent || !(pa[i].position == pc[i].position);
    }
    EXPECT_TRUE(anyDifferent) << "another seed, other particles";

    // Restarting from the beginning (Stop, Clear, Play) repeats the first run.
    a->transform()->SetPosition(Vector3(3, 0, 0));
    // Stop alone would let the old particles live on; Clear removes them, so Play begins a new run
    // from time 0 with the same seed.
    a->Stop();
    a->Clear();
    a->Play();
    TickFor(1.0);
    const auto replay = Particles(*a);
    ASSERT_EQ(replay.size(), pa.size());
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(replay[i].velocity, pa[i].velocity);
        EXPECT_EQ(replay[i].position, pa[i].position) << "local space: the emitter's move does not show";
    }
}

// While the engine draws no frames the particles are not moved, but which
// live, for how long, and the emitter's state are exactly those of a drawn run.
TEST_F(ParticleSystemTest, WithoutDrawingTheSameParticlesLiveAndDieAndTheEmitterKeepsItsState) {
    struct Case {
        const char* name;
        std::function<void(PS&)> configure;
    };
    // The cases vary the shape and the sources of chance: ranges for lifetime and rate, a burst
    // that may fail to fire, and a cap. Under the cap of 7 at 100 per second, births depend on
    // deaths, so one wrong lifetime would change later particles as well.
    const Case cases[] = {
        {"ConeTwoLifetimes",
         [](PS& p) {
             p.main().startLifetime = PS::MinMaxCurve(0.1f, 0.6f);
             p.emission().rateOverTime = PS::MinMaxCurve(20.0f, 60.0f);
         }},
        {"PointConeChanceBursts",
         [](PS& p) {
             p.shape().radius = 0.0f;
             p.main().startLifetime = PS::MinMaxCurve(0.2f, 0.5f);
             p.main().duration = 0.2f;
             p.emission().bursts = {PS::Burst(0.1f, 8.0f)};
             p.emission().bursts[0].probability = 0.9f;
         }},
        {"SphereOneShotCapped",
         [](PS& p) {
             p.shape().shapeType = ParticleSystemShapeType::Sphere;
             p.main().loop = false;
             p.main().duration = 0.3f;
             p.main().maxParticles = 7;
             p.main().startLifetime = PS::MinMaxCurve(0.05f, 0.4f);
             p.emission().rateOverTime = 100.0f;
         }},
        {"CircleAndBoxOff",
         [](PS& p) {
             p.shape().shapeType = ParticleSystemShapeType::Circle;
             p.main().startLifetime = PS::MinMaxCurve(0.1f, 0.3f);
             p.emission().rateOverTime = 30.0f;
         }},
        {"NoShape",
         [](PS& p) {
             p.shape().enabled = false;
             p.main().startLifetime = PS::MinMaxCurve(0.1f, 0.3f);
             p.emission().rateOverTime = 30.0f;
         }},
    };
    // What must agree after each frame. Positions are left out because they are not moved without
    // drawing. The defaulted comparison is exact, floats and order of particles included.
    struct Frame {
        int count;
        bool playing;
        float time;
        std::vector<std::uint32_t> seeds;
        std::vector<float> lifetimes;
        bool operator==(const Frame&) const = default;
    };
    auto run = [this](const Case& c, bool drawing) {
        // The mode is set before the system exists, so its whole life runs either drawn or
        // undrawn.
        engine().SetDrawsFrames(drawing);
        PS* ps = MakeSystem([&c](PS& p) {
            p.SetRandomSeed(7);
            c.configure(p);
        });
        std::vector<Frame> frames;
        for (int i = 0; i < 60; ++i) {
            // The ten frames up to the Play are 0.2 s, less than the longest lifetime of each
            // case, so emission can resume while old particles are still dying.
            if (i == 20) ps->Stop();
            if (i == 30) ps->Play();
            Tick();
            Frame f{ps->particleCount(), ps->isPlaying(), ps->time(), {}, {}};
            for (const PS::Particle& p : Particles(*ps)) {
                f.seeds.push_back(p.randomSeed);
                f.lifetimes.push_back(p.remainingLifetime);
            }
            frames.push_back(std::move(f));
        }
        // Removes the system so that the next run does not tick it along.
        Object::DestroyImmediate(ps->gameObject());
        return frames;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Frame> drawn = run(c, true);
        const std::vector<Frame> headless = run(c, false);
        ASSERT_EQ(drawn.size(), headless.size());
        int live = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(drawn[i] == headless[i]) << "frame " << i;
            live += drawn[i].count;
        }
        // Two empty runs would compare equal too, so some particles must have lived.
        EXPECT_GT(live, 0);
    }
    // The last run left drawing switched off.
    engine().SetDrawsFrames(true);
}

TEST_F(ParticleSystemTest, ChildrenFollowWhenAsked) {
    PS* parent = MakeSystem([](PS& p) {
        p.main().playOnAwake = false;
        p.emission().rateOverTime = 10.0f;
    }, "Parent");
    PS* child = MakeSystem([](PS& p) {
        p.main().playOnAwake = false;
        p.emission().bursts = {PS::Burst(0.0f, 3.0f)};
    }, "Child");
    // The hierarchy decides who follows: the child is reached through its transform's parent.
    child->transform()->SetParent(parent->transform());

    parent->Play(false);
    EXPECT_TRUE(child->isStopped());
    // The parent is playing already, yet this call still reaches the child, because following
    // children is the default.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    TickFor(1.0);
    EXPECT_EQ(child->particleCount(), 3);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());
    // Simulate takes the child along as well: 0.5 s at 10 per second gives the parent 5, and the
    // child's burst at time 0 gives 3. Both end up paused.
    parent->Simulate(0.5f);
    EXPECT_EQ(parent->particleCount(), 5);
    EXPECT_EQ(child->particleCount(), 3);
    EXPECT_TRUE(child->isPaused());
}

TEST_F(ParticleSystemTest, TextureSheetFramesFollowEachParticlesLife) {
    PS* ps = MakeSystem([](PS& p) {
        p.main().playOnAwake = false;
        auto& sheet = p.textureSheetAnimation();
        sheet.enabled = true;
        sheet.numTilesX = 2;
        sheet.numTilesY = 2;
    });
    PS::Particle p;
    p.startLifetime = 1.0f;
    struct Case {
        float remaining;
        int frame;
        Rect uv;
    };
    // The frame is the elapsed share of life times the 4 tiles, rounded down: with 0.45 remaining,
    // 0.55 * 4 = 2.2 gives frame 2. Tiles count from the top left while v grows upwards, so frame
    // 0 has v = 0.5 and frame 2 has v = 0.
    for (const Case& c : {Case{1.0f, 0, Rect(0.0f, 0.5f, 0.5f, 0.5f)}, Case{0.7f, 1, Rect(0.5f, 0.5f, 0.5f, 0.5f)},
                          Case{0.45f, 2, Rect(0.0f, 0.0f, 0.5f, 0.5f)}, Case{0.1f, 3, Rect(0.5f, 0.0f, 0.5f, 0.5f)}}) {
        p.remainingLifetime = c.remaining;
        EXPECT_EQ(ps->GetTextureSheetFrame(p), c.frame) << "remaining " << c.remaining;
        EXPECT_EQ(ps->GetTextureSheetUV(p), c.uv) << "remaining " << c.remaining;
    }
    // A single row uses just its 2 tiles over the life: 0.6 * 2 = 1.2 picks column 1, and row 1
    // adds 2, giving frame 3.
    ps->textureSheetAnimation().animation = ParticleSystemAnimationType::SingleRow;
    ps->textureSheetAnimation().rowIndex = 1;
    p.remainingLifetime = 0.4f;
    EXPECT_EQ(ps->GetTextureSheetFrame(p), 3);

    // SetParticles replaces the live ones.
    ps->SetParticles({p, p});
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, SceneFieldsConfigureTheSystemBeforeItStarts) {
    GameObject* go = Make("Confetti");
    // Stays inactive until the fields are read; otherwise playOnAwake could start it with the
    // defaults.
    go->SetActive(false);
    auto* ps = go->AddComponent<PS>();
    // The seed is larger than a signed 32-bit integer can hold (2147483647) but fits an unsigned
    // one, so reading it through int would show.
    const auto fields = nlohmann::json::parse(R"({
      "main": {"duration": 2, "loop": false, "startLifetime": {"mode": "TwoConstants", "constantMin": 1, "constantMax": 2},
               "startColor": {"color": [1, 0, 0, 1]}, "simulationSpace": "World", "maxParticles": 50},
      "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "count": {"constant": 12}}]},
      "shape": {"shapeType": "Box", "scale": [2, 1, 1]},
      "textureSheetAnimation": {"enabled": true, "numTilesX": 4, "animation": "SingleRow"},
      "randomSeed": 4000000000
    })");
    DocumentContext context;
    context.file = "Confetti.json";
    JsonReadVisitor reader(fields, "components/1", context);
    ps->VisitFields(reader);
    // Finish comes before the error check, so that the result covers the whole read.
    reader.Finish();
    ASSERT_FALSE(reader.failed()) << reader.error();
    EXPECT_EQ(ps->randomSeed(), 4000000000u);
    EXPECT_EQ(ps->main().simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(ps->textureSheetAnimation().animation, ParticleSystemAnimationType::SingleRow);

    go->SetActive(true);  // playOnAwake
    Tick();
    // The rate is 0, so the 12 come from the burst alone, well under the cap of 50.
    ASSERT_EQ(ps->particleCount(), 12);
    for (const PS::Particle& p : Particles(*ps)) {
        EXPECT_GE(p.startLifetime, 1.0f);
        EXPECT_LE(p.startLifetime, 2.0f);
        EXPECT_EQ(p.startColor, Color::red());
        // The box is centred on the emitter, so a scale of 2 by 1 allows 1 to each side in x and
        // 0.5 in y. After a single Tick the particles are newly born and have not flown yet.
        EXPECT_LE(std::fabs(p.position.x), 1.0f);
        EXPECT_LE(std::fabs(p.position.y), 0.5f);
    }
}

}  // namespace
