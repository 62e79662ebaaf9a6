/*
 * Drives SimpleStateMachine with three states that record their hooks, and checks switching,
 * failures, release and the states' coroutines. Each hook appends a line to one list shared by the
 * states, so comparing that list proves both which hooks ran and in which order. Init hands the
 * machine a map of states and an owner; ChangeState and Update work on that map until Release
 * empties it. Routines are followed through a frame counter in the state that started them, which
 * stands still once a routine has stopped.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleFSM/SimpleStateMachine.h"
#include "engine/core/Behaviour.h"
#include "support/TestWorld.h"

namespace {

using Velmora::Util::SimpleFSM::SimpleState;
using Velmora::Util::SimpleFSM::SimpleStateMachine;

enum class EMode { None = 0, Idle = 1, Walk = 2, Run = 3 };
// Has no ENGINE_ENUM entry, unlike EMode, so the machine's log shows this key as the number 7.
enum class ERawKey { A = 7 };

using Events = std::vector<std::string>;

std::string Name(EMode m) {
    switch (m) {
        case EMode::None: return "None";
        case EMode::Idle: return "Idle";
        case EMode::Walk: return "Walk";
        case EMode::Run: return "Run";
    }
    return "?";
}

// Adds nothing to Behaviour; it is the live component that states need before they can run
// coroutines.
class Owner : public engine::Behaviour {
    ENGINE_CLASS(Owner, engine::Behaviour)
};

}  // namespace

// The machine's log uses these names for keys, as the expected messages ending in "None" and "Run"
// show.
ENGINE_ENUM(EMode, {0, "None"}, {1, "Idle"}, {2, "Walk"}, {3, "Run"});

namespace {

// A state that writes its calls to a shared list; its hooks can be extended per test.
class ModeState : public SimpleState<EMode> {
public:
    // The list is borrowed, not owned, and must outlive the state.
    ModeState(EMode key, Events* events) : key_(key), events_(events) {}
    EMode StateKey() const override { return key_; }

    // Called after the event is noted. Each receives the state itself, so a test can ask for
    // another switch from inside Start or Finish.
    std::function<void(ModeState&, EMode)> onStart, onFinish;
    int ticks = 0;
    engine::Coroutine routine;

    // Starts a routine that counts frames until stopped.
    void RunTicker() {
        // The counter is passed as a parameter and not captured. A coroutine keeps copies of its
        // parameters, but captures live in the lambda object, which is gone after this statement
        // while the routine still runs. The pointer leads into this state, so the routine must
        // stop before the state is freed.
        routine = StartCoroutine([](int* ticks) -> engine::Routine {
            for (;;) {
                // Counting comes before the first yield, so ticks is already 1 when RunTicker
                // returns.
                ++*ticks;
                co_yield nullptr;
            }
        }(&ticks));
    }
    void SwapTicker(bool none) {
        if (none) {
            // An empty routine as the replacement stops the old one and leaves the handle empty.
            SwapCoroutine(routine, engine::Routine{});
        } else {
            // Steps of 100 instead of 1 make it visible in the sum which of the two routines has
            // run.
            SwapCoroutine(routine, [](int* ticks) -> engine::Routine {
                for (;;) {
                    *ticks += 100;
                    co_yield nullptr;
                }
            }(&ticks));
        }
    }
    void ReleaseTicker() { ReleaseCoroutine(routine); }
    void Ask(EMode key) { ChangeState(key, std::string("asked")); }

protected:
    void _Init(const std::any& p) override { Note("init " + Name(key_) + " " + Text(p)); }
    void _Release() override { Note("release " + Name(key_)); }
    void _Start(const EMode& pre, const std::any& p) override {
        // Noted before the hook, so events of a switch made inside it come after this line.
        Note("start " + Name(key_) + " from " + Name(pre) + " " + Text(p));
        if (onStart) onStart(*this, pre);
    }
    void _Finish(const EMode& next) override {
        Note("finish " + Name(key_) + " to " + Name(next));
        if (onFinish) onFinish(*this, next);
    }
    void _Update() override { Note("update " + Name(key_)); }

private:
    static std::string Text(const std::any& p) {
        // The pointer form of any_cast gives null on another type instead of throwing. An empty
        // value then prints as "-", any other type as "?".
        if (const auto* s = std::any_cast<std::string>(&p)) return *s;
        return p.has_value() ? "?" : "-";
    }
    void Note(const std::string& s) { events_->push_back(s); }
    EMode key_;
    Events* events_;
};

class SimpleStateMachineTest : public testing_support::TestWorld {
protected:
    using Machine = SimpleStateMachine<EMode>;

    SimpleStateMachineTest() {
        owner = Make("Owner")->AddComponent<Owner>();
        for (EMode m : {EMode::Idle, EMode::Walk, EMode::Run}) {
            auto s = std::make_shared<ModeState>(m, &events);
            // The second reference keeps each state alive after the machine has emptied the shared
            // map, so tests can still use released states.
            states[m] = s;
            set->emplace(m, s);
        }
    }

    Owner* owner = nullptr;
    // Declared before the states, the map and the machine, so it is destroyed after them. A state
    // that is released during teardown can still write to it.
    Events events;
    std::map<EMode, std::shared_ptr<ModeState>> states;
    std::shared_ptr<Machine::StateSet> set = std::make_shared<Machine::StateSet>();
    Machine machine;
};

TEST_F(SimpleStateMachineTest, SwitchingFinishesTheCurrentStateThenStartsTheNextWithTheKeys) {
    machine.Init(set, owner, std::string("p0"));
    EXPECT_TRUE(machine.IsInited());
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.CurrentStateKey(), EMode::None) << "the default key without a current state";
    // Without a current state this must do nothing; an update line would show up in the list
    // below.
    machine.Update();

    machine.ChangeState(EMode::Idle, std::string("a"));
    machine.ChangeState(EMode::Walk, std::string("b"));
    machine.ChangeState(EMode::Walk);  // the current state again: not filtered
    machine.Update();
    EXPECT_EQ(machine.CurrentStateKey(), EMode::Walk);
    EXPECT_EQ(events, (Events{
                          // in the map's order; a state's Init releases it first
                          "release Idle", "init Idle p0", "release Walk", "init Walk p0", "release Run", "init Run p0",
                          "start Idle from None a",
                          "finish Idle to Walk", "start Walk from Idle b",
                          "finish Walk to Walk", "start Walk from Walk -",
                          "update Walk",
                      }));
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(SimpleStateMachineTest, ASwitchFromStartIsAllowedAndOneFromFinishIsRefused) {
    machine.Init(set, owner);
    states[EMode::Walk]->onStart = [](ModeState& s, EMode) { s.Ask(EMode::Run); };
    states[EMode::Run]->onFinish = [](ModeState& s, EMode) { s.Ask(EMode::Idle); };
    // Walk's Start switches on to Run before this call returns, so the machine ends in Run and not
    // in the state asked for.
    machine.ChangeState(EMode::Walk);
    EXPECT_EQ(machine.CurrentStateKey(), EMode::Run);
    events.clear();

    machine.ChangeState(EMode::Walk);  // Run's Finish asks for Idle: refused; Walk's Start asks for Run: allowed
    // The refused switch to Idle leaves no event. Run starts with "asked", the parameter that Ask
    // passes, while Walk gets "-" because the outer call passed none.
    EXPECT_EQ(events,
              (Events{"finish Run to Walk", "start Walk from Run -", "finish Walk to Run", "start Run from Walk asked"}));
    EXPECT_EQ(log().Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log().Contains(
        "[SimpleFSM.SimpleStateMachine.ChangeState] 상태를 끝내는 중에는 상태를 바꿀 수 없습니다. 변경할 상태: "));
    EXPECT_EQ(machine.CurrentStateKey(), EMode::Run);
}

TEST_F(SimpleStateMachineTest, FailuresAreLoggedAndLeaveTheMachineAsItWas) {
    struct Case {
        std::function<void(Machine&)> act;
        std::string message;
    };
    const Case cases[] = {
        {[](Machine& m) { m.ChangeState(EMode::Idle); },
         "[SimpleFSM.SimpleStateMachine.ChangeState] 사용할 상태가 하나도 없습니다."},
        {[](Machine& m) { m.Init(nullptr, nullptr); }, "[SimpleFSM.SimpleStateMachine.Init] 사용할 상태가 하나도 없습니다."},
        {[this](Machine& m) { m.Init(set, nullptr); },
         "[SimpleFSM.SimpleStateMachine.Init] coroutineOwner 가 없습니다. 상태 내부에서 코루틴을 사용하지 못할 수 있습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log().Clear();
        // A fresh machine for each case, so no earlier Init can hide a failure.
        Machine m;
        c.act(m);
        ASSERT_EQ(log().lines().size(), 1u);
        EXPECT_EQ(log().lines()[0].text, c.message);
        EXPECT_FALSE(m.IsInited());
        EXPECT_EQ(m.CurrentState(), nullptr);
    }
    EXPECT_EQ(set->size(), 3u) << "a map without an owner is not adopted";

    machine.Init(set, owner);
    // The machine works on the caller's map, not on a copy, so changes made after Init reach it. A
    // key with a null state and a key that is absent give different messages.
    set->emplace(EMode::None, nullptr);
    log().Clear();
    machine.ChangeState(EMode::None);
    EXPECT_TRUE(log().Contains("[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태가 정상이 아닙니다. 변경할 상태: None"));
    set->erase(EMode::Run);
    machine.ChangeState(EMode::Run);
    EXPECT_TRUE(log().Contains("[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태를 찾을 수 없습니다. 변경할 상태: Run"));
    EXPECT_EQ(machine.CurrentState(), nullptr);

    // Keys print as their names when the enumeration has them, else as numbers or text.
    SimpleStateMachine<ERawKey> raw;
    // An empty map is accepted by Init, so the lookup is what fails and its message has to print
    // the key.
    raw.Init(std::make_shared<SimpleStateMachine<ERawKey>::StateSet>(), owner);
    raw.ChangeState(ERawKey::A);
    EXPECT_TRUE(log().Contains("변경할 상태: 7"));
    SimpleStateMachine<std::string> named;
    named.Init(std::make_shared<SimpleStateMachine<std::string>::StateSet>(), owner);
    named.ChangeState("jump");
    EXPECT_TRUE(log().Contains("변경할 상태: jump"));
}

TEST_F(SimpleStateMachineTest, ReleaseSkipsAbsentStatesEmptiesTheCallersMapAndCutsTheCallbacks) {
    // The null entry must survive both Init and Release without being called; the event list below
    // has no line for it.
    set->emplace(EMode::None, nullptr);
    machine.Init(set, owner);
    machine.ChangeState(EMode::Idle);
    events.clear();
    machine.Release();
    EXPECT_FALSE(machine.IsInited());
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(events, (Events{"release Idle", "release Walk", "release Run"}));
    EXPECT_TRUE(set->empty()) << "the caller's map is emptied";

    events.clear();
    // The state object still exists through the fixture's own map, but its way back to the machine
    // has been cut.
    states[EMode::Idle]->Ask(EMode::Walk);
    EXPECT_TRUE(events.empty()) << "a released state's switch does nothing";

    // Adopting the map that is already adopted: the release empties it first.
    auto again = std::make_shared<Machine::StateSet>();
    again->emplace(EMode::Idle, states[EMode::Idle]);
    machine.Init(again, owner);
    // The second Init first releases what the machine holds, which empties the very map being
    // passed in. The machine then runs with no states, so Idle is not found.
    machine.Init(again, owner);
    EXPECT_TRUE(again->empty());
    log().Clear();
    machine.ChangeState(EMode::Idle);
    EXPECT_TRUE(log().Contains("변경할 상태를 찾을 수 없습니다."));
}

TEST_F(SimpleStateMachineTest, AStatesRoutinesStopWhenItIsReleasedOrDestroyed) {
    machine.Init(set, owner);
    ModeState& idle = *states[EMode::Idle];
    idle.RunTicker();
    EXPECT_EQ(idle.ticks, 1) << "started at once";
    // One count at the start and one for each of two frames make 3.
    Tick(2);
    EXPECT_EQ(idle.ticks, 3);

    idle.SwapTicker(false);
    Tick();
    // The swap adds 100 at once and the frame another 100: 3 + 200 = 203. Had the first routine
    // gone on as well, the sum would be 204.
    EXPECT_EQ(idle.ticks, 203) << "the swap stopped the first routine";
    idle.SwapTicker(true);
    EXPECT_FALSE(idle.routine);
    Tick();
    EXPECT_EQ(idle.ticks, 203);

    idle.RunTicker();
    idle.ReleaseTicker();
    EXPECT_FALSE(idle.routine);
    // Read after the release, because RunTicker has already counted once more by then.
    const int afterRelease = idle.ticks;
    Tick();
    EXPECT_EQ(idle.ticks, afterRelease);

    idle.RunTicker();
    machine.Release();
    const int afterMachineRelease = idle.ticks;
    Tick(2);
    EXPECT_EQ(idle.ticks, afterMachineRelease) << "released with the machine";

    // A state object that goes away stops what it started.
    auto walk = std::make_shared<ModeState>(EMode::Walk, &events);
    // Initialised directly, without a machine, so the state's own destruction is the one thing
    // that can stop the routine here.
    walk->Init(owner, nullptr);
    walk->RunTicker();
    // A copy of the handle, because the state's own one is destroyed with it.
    engine::Coroutine handle = walk->routine;
    ASSERT_TRUE(handle.IsRunning());
    walk.reset();
    EXPECT_FALSE(handle.IsRunning());
    Tick();  // nothing left that writes into the freed state
}

TEST_F(SimpleStateMachineTest, WithoutALiveOwnerStatesCannotRunRoutines) {
    machine.Init(set, owner);
    engine::Object::Destroy(owner->gameObject());
    // Destruction takes effect at the end of the frame; until then the owner would still count as
    // alive.
    Tick();
    ModeState& idle = *states[EMode::Idle];
    idle.RunTicker();
    // The refused start hands back an empty handle, so the state does not appear to have a
    // routine.
    EXPECT_FALSE(idle.routine);
    EXPECT_TRUE(log().Contains("[SimpleFSM.SimpleState.StartCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다."));
    idle.SwapTicker(false);
    EXPECT_TRUE(log().Contains("[SimpleFSM.SimpleState.SwapCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다."));
}

}  // namespace
