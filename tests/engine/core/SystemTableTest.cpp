/*
 * Checks how the engine keeps its systems: one per slot, run in slot order, phase by phase.
 * GetSystem makes a system on first request, and Tick drives its hooks. The probes write phase and
 * slot number into g_calls, which two of the tests compare after one Tick.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_calls;

// Stand-ins that take real slots (a test engine has none of the real systems
// until something asks for them) and note each hook they get.
template <SystemSlot Slot>
class Probe : public EngineSystem {
public:
    // Each slot value gives a separate class, so several probes can live in one engine.
    static constexpr SystemSlot kSlot = Slot;
    void OnFrameStart() override { Note("FrameStart"); }
    void OnAfterRoutines() override { Note("AfterRoutines"); }
    void OnRender() override { Note("Render"); }

private:
    static void Note(const char* phase) {
        g_calls.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(Slot)));
    }
};

// Claims the slot of the physics system.
class Impostor : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Physics;
};

// Makes the render slot's probe during the frame start.
class Maker : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::UI;
    void OnFrameStart() override { Engine::Current().GetSystem<Probe<SystemSlot::Render>>(); }
};

class SystemTableTest : public TestWorld {
protected:
    // The list is global and would otherwise still hold the calls of the test before.
    SystemTableTest() { g_calls.clear(); }
};

TEST_F(SystemTableTest, SystemsRunInSlotOrderWhateverTheOrderTheyWereMadeIn) {
    constexpr auto A = SystemSlot::Animation;
    constexpr auto T = SystemSlot::Tween;
    constexpr auto U = SystemSlot::UI;
    // Made in the order Tween, Animation, UI, which differs from the expected run order of UI,
    // Animation, Tween.
    engine().GetSystem<Probe<T>>();
    engine().GetSystem<Probe<A>>();
    engine().GetSystem<Probe<U>>();
    Tick();
    const std::string a = std::to_string(static_cast<int>(A));
    const std::string t = std::to_string(static_cast<int>(T));
    const std::string u = std::to_string(static_cast<int>(U));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"FrameStart " + u, "FrameStart " + a, "FrameStart " + t,
                                                 "AfterRoutines " + u, "AfterRoutines " + a, "AfterRoutines " + t,
                                                 "Render " + u, "Render " + a, "Render " + t}));
}

TEST_F(SystemTableTest, ASecondSystemInATakenSlotIsRefused) {
    PhysicsSystem& physics = engine().GetSystem<PhysicsSystem>();
    EXPECT_THROW(engine().GetSystem<Impostor>(), std::logic_error);
    // The slot is in use by then, so null shows that the lookup compares the type and not just the
    // slot.
    EXPECT_EQ(engine().FindSystem<Impostor>(), nullptr);
    EXPECT_EQ(engine().FindSystem<PhysicsSystem>(), &physics);
    EXPECT_EQ(&engine().GetSystem<PhysicsSystem>(), &physics);
    Tick();
}

TEST_F(SystemTableTest, ASystemMadeDuringAPhaseJoinsFromTheNextPhase) {
    engine().GetSystem<Maker>();
    Tick();
    const std::string r = std::to_string(static_cast<int>(SystemSlot::Render));
    // There is no FrameStart entry, as the probe was made during that phase, but it takes part in
    // the rest of the same frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"AfterRoutines " + r, "Render " + r}));
}

}  // namespace
