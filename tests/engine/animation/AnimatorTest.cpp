/*
 * Runs animators frame by frame in a test world and checks states, transitions, poses and
 * warnings. A test gives an Animator a controller parsed from inline JSON, sets parameters or
 * calls Play, advances the world with Tick and reads the state info or the child transforms. One
 * tick is 0.02 s, and most expected numbers follow from that: 25 ticks are half a pass of a state
 * one second long. A state entered by a transition stands at time 0 at the end of that tick, so
 * its time is counted from the next one.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// Parses controller text for the tests. It uses EXPECT because ASSERT returns from the function
// without a value and does not compile in one that returns something; with bad text the test is
// marked failed and null is returned.
std::shared_ptr<AnimatorController> Controller(const std::string& text) {
    std::string error;
    auto c = AnimatorController::FromJson(json::parse(text), "Test.controller.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// A test world with helpers for one animated object. Make, Tick, log and engine come from the base
// fixture.
class AnimatorTest : public testing_support::TestWorld {
protected:
    // The animator enters its default state when the controller is set, so a test can call Play or
    // set parameters before the first Tick.
    Animator* MakeAnimator(const std::string& controllerJson, const std::string& name = "Animated") {
        GameObject* go = Make(name);
        auto* a = go->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(Controller(controllerJson));
        return a;
    }
    // Asks about the current state. During a crossfade that is still the state being left, not the
    // one being entered.
    static bool In(const Animator* a, const char* state, int layer = 0) {
        return a->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
};

// Idle has two transitions on "ring" and A leaves on "ring" as well, so both a trigger used twice
// and a trigger queued twice would end in a visibly wrong state.
TEST_F(AnimatorTest, ATriggerIsConsumedByExactlyOneTransition) {
    Animator* a = MakeAnimator(R"({
      "parameters": [{"name": "ring", "type": "trigger"}, {"name": "back", "type": "trigger"}],
      "states": [
        {"name": "Idle", "loop": true, "transitions": [
          {"to": "A", "conditions": [{"parameter": "ring"}]},
          {"to": "B", "conditions": [{"parameter": "ring"}]}]},
        {"name": "A", "loop": true, "transitions": [
          {"to": "Idle", "conditions": [{"parameter": "ring"}]},
          {"to": "Idle", "conditions": [{"parameter": "back"}]}]},
        {"name": "B", "loop": true}
      ]})");
    // Set twice in one frame: one trigger, taken by the first matching transition only.
    a->SetTrigger("ring");
    // By name and by hash must reach the same parameter.
    a->SetTrigger(Animator::StringToHash("ring"));
    Tick();
    EXPECT_TRUE(In(a, "A"));
    // GetBool on a trigger tells whether it is still waiting; the transition to A has used it up.
    EXPECT_FALSE(a->GetBool("ring"));
    // A second queued "ring" would take A back to Idle during these frames.
    Tick(5);
    EXPECT_TRUE(In(a, "A")) << "a second SetTrigger in the same frame is not queued";

    // A trigger that no transition of the current state uses stays set.
    a->SetTrigger("ring");
    Tick();
    ASSERT_TRUE(In(a, "Idle"));
    a->SetTrigger("back");
    Tick(10);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_TRUE(a->GetBool("back"));
    a->SetTrigger("ring");
    // "back" is still waiting and A has a transition on it, yet A is seen after this tick: a step
    // takes one transition, and the next step takes the next.
    Tick();
    EXPECT_TRUE(In(a, "A"));
    Tick();
    EXPECT_TRUE(In(a, "Idle")) << "the waiting trigger fires as soon as a transition uses it";
    EXPECT_FALSE(a->GetBool("back"));

    // ResetTrigger withdraws a waiting trigger.
    a->SetTrigger("back");
    a->ResetTrigger("back");
    a->SetTrigger("ring");
    // Two frames are needed: the first enters A, and a "back" that was still set would leave it
    // again in the second.
    Tick(2);
    EXPECT_TRUE(In(a, "A"));
}

// Compares a looping state with a one-shot. For both, normalised time is seconds divided by length
// and keeps growing past 1; the difference lies in how the pose is read from it.
TEST_F(AnimatorTest, NormalisedTimeAndTagsOfLoopingAndOneShotStates) {
    GameObject* root = Make("Bell");
    GameObject* clapper = Make("Clapper");
    // The pose path "Clapper" is looked up below the animated object, so the child must be
    // attached before poses are written.
    clapper->transform()->SetParent(root->transform());
    auto* a = root->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(Controller(R"({
      "states": [
        {"name": "Swing", "tag": "moving", "length": 1, "loop": true,
         "poses": [{"path": "Clapper", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]},
        {"name": "Ring", "tag": "ringing", "length": 0.5,
         "poses": [{"path": "Clapper", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}
      ]})"));

    // A row plays a state from its start, runs some frames and gives the expected time and pose.
    struct Step {
        const char* state;
        int frames;  // since the state was played
        float normalized;
        Vector3 pose;
    };
    // Swing is 1 s long: 110 frames are 2.2 s, so the time is 2.2 and the loop poses at 0.2. Ring
    // is 0.5 s long: 10 frames are 0.2 s, so the time is 0.4 and y is 0.4 * 2 = 0.8. After 50
    // frames Ring stands at 2.0, but its pose stays at the last key, y = 2.
    const Step steps[] = {
        {"Swing", 0, 0.0f, {0, 0, 0}},   {"Swing", 25, 0.5f, {0.5f, 0, 0}}, {"Swing", 75, 1.5f, {0.5f, 0, 0}},
        {"Swing", 110, 2.2f, {0.2f, 0, 0}}, {"Ring", 10, 0.4f, {0, 0.8f, 0}}, {"Ring", 25, 1.0f, {0, 2, 0}},
        {"Ring", 50, 2.0f, {0, 2, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.state) + " after " + std::to_string(s.frames) + " frames");
        // The explicit time 0 matters because rows repeat a state. Without it, Play on the running
        // state would keep its time and the frame counts would add up.
        a->Play(s.state, 0, 0.0f);
        Tick(s.frames);
        AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(s.state));
        EXPECT_TRUE(info.IsName(std::string("Base Layer.") + s.state));
        EXPECT_NEAR(info.normalizedTime(), s.normalized, 1e-4);
        const bool looping = std::string(s.state) == "Swing";
        EXPECT_EQ(info.loop(), looping);
        EXPECT_TRUE(info.IsTag(looping ? "moving" : "ringing"));
        EXPECT_FALSE(info.IsTag(looping ? "ringing" : "moving"));
        EXPECT_FLOAT_EQ(info.length(), looping ? 1.0f : 0.5f);
        // With zero frames no step has run since Play, so the transform is not compared, just the
        // state info.
        if (s.frames > 0) {
            const Vector3 p = clapper->transform()->localPosition();
            EXPECT_NEAR(p.x, s.pose.x, 1e-4);
            EXPECT_NEAR(p.y, s.pose.y, 1e-4);
        }
    }
}

// Once leaves on time alone; Loop needs its exit time and a condition together.
TEST_F(AnimatorTest, ExitTimeTransitionsFireWhenNormalisedTimePassesExitTime) {
    Animator* a = MakeAnimator(R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "states": [
        {"name": "Once", "length": 1, "transitions": [{"to": "Next", "exitTime": 0.5}]},
        {"name": "Loop", "length": 1, "loop": true,
         "transitions": [{"to": "Next", "exitTime": 0.5, "conditions": [{"parameter": "go", "mode": "if"}]}]},
        {"name": "Next", "loop": true}
      ]})");
    Tick(24);  // 0.48
    EXPECT_TRUE(In(a, "Once"));
    Tick();  // 0.5
    EXPECT_TRUE(In(a, "Next"));
    // The new state starts at zero in the step that enters it.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f, 1e-6);

    // On a loop the exit time is a point of each pass: a condition that comes
    // true later waits for the next pass.
    a->Play("Loop", 0, 0.0f);
    Tick(30);  // 0.6: past the point of the first pass
    a->SetBool("go", true);
    Tick(44);  // 1.48
    EXPECT_TRUE(In(a, "Loop"));
    Tick();  // 1.5
    EXPECT_TRUE(In(a, "Next"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayKeepTheirState) {
    // Idle and Any State both react to "kick" but lead to different states, so the destination
    // shows which list was tried first.
    Animator* a = MakeAnimator(R"({
      "parameters": [{"name": "kick", "type": "trigger"}, {"name": "is_hit", "type": "bool"}],
      "states": [
        {"name": "Idle", "loop": true, "transitions": [{"to": "Walk", "conditions": [{"parameter": "kick"}]}]},
        {"name": "Walk", "loop": true},
        {"name": "Kick", "length": 0.5, "transitions": [{"to": "Idle", "exitTime": 1}]},
        {"name": "Hit", "loop": true, "transitions": [{"to": "Idle", "conditions": [{"parameter": "is_hit", "mode": "ifNot"}]}]}
      ],
      "anyStateTransitions": [
        {"to": "Kick", "conditions": [{"parameter": "kick"}]},
        {"to": "Hit", "conditions": [{"parameter": "is_hit", "mode": "if"}], "canTransitionToSelf": false}
      ]})");
    a->SetTrigger("kick");
    Tick();
    EXPECT_TRUE(In(a, "Kick")) << "Any State before the state's own transition on the same trigger";
    EXPECT_FALSE(a->GetBool("kick"));
    // 25 frames are the 0.5 s of Kick, so its exit time of 1 is reached exactly in the last one.
    Tick(25);
    EXPECT_TRUE(In(a, "Idle"));

    a->SetBool("is_hit", true);
    Tick();
    EXPECT_TRUE(In(a, "Hit"));
    // "is_hit" stays true the whole time. If Hit could transition to itself, it would restart in
    // each step and its time would stay at 0 instead of reaching 10 * 0.02 = 0.2. The state gives
    // no length, so this also shows the default of one second.
    Tick(10);
    EXPECT_TRUE(In(a, "Hit"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.2f, 1e-4) << "not restarted every step";
    a->SetBool("is_hit", false);
    Tick();
    EXPECT_TRUE(In(a, "Idle"));
}

// A wrong name, hash or type must warn and leave the values as they were, without an error and
// without creating a parameter.
TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
    Animator* a = MakeAnimator(R"({
      "parameters": [{"name": "count", "type": "int", "default": 3}],
      "states": [{"name": "Idle"}]})");
    a->SetBool("nope", true);
    EXPECT_TRUE(log().Contains("Parameter 'nope' does not exist."));
    // Reading an unknown parameter gives false and warns as well.
    EXPECT_FALSE(a->GetBool("nope"));
    // A hash cannot be turned back into a name, so the warning prints the number.
    a->SetTrigger(Animator::StringToHash("ghost"));
    EXPECT_TRUE(log().Contains("Parameter 'Hash " + std::to_string(Animator::StringToHash("ghost")) + "' does not exist."));
    a->SetFloat("count", 2.5f);  // wrong type
    // The default of 3 is kept; 2.5 is not rounded or cut down to fit the int.
    EXPECT_EQ(a->GetInteger("count"), 3);
    // Four calls failed: SetBool, GetBool and SetTrigger on unknown parameters, and SetFloat on an
    // int.
    EXPECT_EQ(log().Count(LogType::Warning), 4u);
    EXPECT_EQ(log().Count(LogType::Error), 0u);

    // Without a controller: one warning, then silence.
    auto* bare = Make("Bare")->AddComponent<Animator>();
    // Clearing drops the four warnings from above, so that the count below covers the bare
    // animator alone.
    log().Clear();
    bare->SetBool("is_moving", true);
    bare->SetBool("is_moving", false);
    bare->Play("Idle");
    // Three calls share one warning, so a script that sets parameters in each frame does not flood
    // the log.
    EXPECT_EQ(log().Count(LogType::Warning), 1u);
    EXPECT_TRUE(log().Contains("Animator is not playing an AnimatorController"));
    // Without a controller the state info is still returned, but it matches no name.
    EXPECT_FALSE(bare->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Stepping an animator that has no controller must get through without a crash.
    Tick();
}

// One condition on a parameter "p" with a value for it, and whether the transition must fire. Type
// and mode are spelled as in the JSON.
struct ConditionCase {
    const char* name;
    const char* type;
    const char* mode;
    // Written to the document for int and float conditions; the rows for bools and triggers leave
    // it at 0.
    float threshold;
    float value;  // bools and triggers: nonzero is true / set
    bool fires;
};

// The world fixture already derives from the gtest base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring that base in a second time.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// Builds a controller with one parameter and one conditional transition from Idle to Done, sets
// the value and steps once.
TEST_P(AnimatorConditionTest, FiresOnlyWhenTheConditionHolds) {
    const ConditionCase& c = GetParam();
    json doc = json::parse(R"({"states": [{"name": "Idle", "loop": true}, {"name": "Done", "loop": true}]})");
    // The outer braces are the list of elements and the inner ones the single parameter object, so
    // the result is an array holding one object.
    doc["parameters"] = json::array({{{"name", "p"}, {"type", c.type}}});
    json condition = {{"parameter", "p"}, {"mode", c.mode}};
    if (std::string(c.type) == "int" || std::string(c.type) == "float") condition["threshold"] = c.threshold;
    doc["states"][0]["transitions"] = json::array({{{"to", "Done"}, {"conditions", json::array({condition})}}});
    Animator* a = MakeAnimator(doc.dump());
    // A std::string, since comparing the const char* members with == would compare addresses and
    // not text.
    const std::string type = c.type;
    if (type == "bool") a->SetBool("p", c.value != 0.0f);
    // A trigger has no value to set to false, so the "not set" rows leave it alone.
    if (type == "trigger" && c.value != 0.0f) a->SetTrigger("p");
    if (type == "int") a->SetInteger("p", static_cast<int>(c.value));
    if (type == "float") a->SetFloat("p", c.value);
    Tick();
    EXPECT_EQ(In(a, "Done"), c.fires);
    // No warning means that the parameter was found under its declared type. Otherwise a row that
    // expects no transition could pass because its value was refused.
    EXPECT_EQ(log().Count(LogType::Warning), 0u);
}

// Greater and less are strict, so 3 against 3 fires neither. The -3 row makes sure that the sign
// counts. The float equality rows use 0.25, which is exact in binary; a value such as 0.1 could
// differ after a conversion between float and double.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"BoolTrue", "bool", "if", 0, 1, true},
                      ConditionCase{"BoolTrueUnmet", "bool", "if", 0, 0, false},
                      ConditionCase{"BoolFalse", "bool", "ifNot", 0, 0, true},
                      ConditionCase{"BoolFalseUnmet", "bool", "ifNot", 0, 1, false},
                      ConditionCase{"TriggerSet", "trigger", "if", 0, 1, true},
                      ConditionCase{"TriggerNotSet", "trigger", "if", 0, 0, false},
                      ConditionCase{"IntGreater", "int", "greater", 3, 4, true},
                      ConditionCase{"IntGreaterAtThreshold", "int", "greater", 3, 3, false},
                      ConditionCase{"IntLess", "int", "less", 3, 2, true},
                      ConditionCase{"IntLessAtThreshold", "int", "less", 3, 3, false},
                      ConditionCase{"IntEquals", "int", "equals", 3, 3, true},
                      ConditionCase{"IntEqualsUnmet", "int", "equals", 3, 4, false},
                      ConditionCase{"IntNotEqual", "int", "notEqual", 3, -3, true},
                      ConditionCase{"IntNotEqualUnmet", "int", "notEqual", 3, 3, false},
                      ConditionCase{"FloatGreater", "float", "greater", 0.5f, 0.51f, true},
                      ConditionCase{"FloatGreaterAtThreshold", "float", "greater", 0.5f, 0.5f, false},
                      ConditionCase{"FloatLess", "float", "less", 0.5f, 0.49f, true},
                      ConditionCase{"FloatLessUnmet", "float", "less", 0.5f, 0.75f, false},
                      ConditionCase{"FloatEquals", "float", "equals", 0.25f, 0.25f, true},
                      ConditionCase{"FloatNotEqualUnmet", "float", "notEqual", 0.25f, 0.25f, false}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// Transitions that found nothing are not tried again until a value changes or
// the state does: every kind of change must wake them.
struct WakeCase {
    const char* name;
    // Both strings are JSON text, which the test parses and puts into the document.
    const char* parameter;  // declaration of "p"
    const char* condition;  // condition on "p"
    // Sets values in a way that must leave the condition false. These are plain function pointers,
    // so the lambdas in the table cannot capture anything.
    void (*quiet)(Animator&);
    void (*wake)(Animator&);
};

class AnimatorWakeTest : public AnimatorTest, public ::testing::WithParamInterface<WakeCase> {};

// A quiet change must not fire the transition, and after several idle steps the waking change must
// still be noticed in the very next step.
TEST_P(AnimatorWakeTest, AQuietStateWakesWhenAValueChanges) {
    const WakeCase& c = GetParam();
    json doc = json::parse(R"({"states": [
      {"name": "Idle", "loop": true},
      {"name": "Done", "loop": true}]})");
    doc["parameters"] = json::array({json::parse(c.parameter)});
    doc["states"][0]["transitions"] =
        json::array({{{"to", "Done"}, {"conditions", json::array({json::parse(c.condition)})}}});
    Animator* a = MakeAnimator(doc.dump());
    // These steps let the transition fail a few times, so that the animator has stopped trying it
    // before the first change.
    Tick(3);
    c.quiet(*a);  // a set that keeps the condition false
    Tick(3);
    ASSERT_TRUE(In(a, "Idle"));
    c.wake(*a);
    Tick();
    EXPECT_TRUE(In(a, "Done"));
}

// The quiet changes sit at the edge of the condition. Int sets 2 where "greater than 2" is asked,
// and 3 wakes it. Float sets -0.0, which is not less than 0, and -0.5 wakes it. BoolById starts
// from a default of true and sets true again. Trigger resets a trigger that was not set.
INSTANTIATE_TEST_SUITE_P(
    Changes, AnimatorWakeTest,
    ::testing::Values(
        WakeCase{"Bool", R"({"name": "p", "type": "bool"})", R"({"parameter": "p"})",
                 [](Animator& a) { a.SetBool("p", false); }, [](Animator& a) { a.SetBool("p", true); }},
        WakeCase{"BoolById", R"({"name": "p", "type": "bool", "default": true})", R"({"parameter": "p", "mode": "ifNot"})",
                 [](Animator& a) { a.SetBool(Animator::StringToHash("p"), true); },
                 [](Animator& a) { a.SetBool(Animator::StringToHash("p"), false); }},
        WakeCase{"Trigger", R"({"name": "p", "type": "trigger"})", R"({"parameter": "p"})",
                 [](Animator& a) { a.ResetTrigger("p"); }, [](Animator& a) { a.SetTrigger("p"); }},
        WakeCase{"Int", R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "greater", "threshold": 2})",
                 [](Animator& a) { a.SetInteger("p", 2); }, [](Animator& a) { a.SetInteger("p", 3); }},
        WakeCase{"Float", R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "less", "threshold": 0})",
                 [](Animator& a) { a.SetFloat("p", -0.0f); }, [](Animator& a) { a.SetFloat("p", -0.5f); }},
        WakeCase{"ControllerAgain", R"({"name": "p", "type": "bool"})", R"({"parameter": "p", "mode": "ifNot"})",
                 [](Animator& a) {
                     // Here "p" starts false and the condition asks for false, so the first three
                     // ticks have already moved the animator to Done.
                     a.SetBool("p", true);
                     // Rebind goes back to the default state Idle and the default values, which
                     // makes "p" false again and the condition true.
                     a.Rebind();
                     // Has to follow Rebind and come before the next tick; otherwise the condition
                     // would fire at once. The later Rebind in the waking step makes it true
                     // again.
                     a.SetBool("p", true);
                 },
                 [](Animator& a) { a.Rebind(); }}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

// Covers the two reasons to try transitions again that need no new value: entering a state, and
// time reaching an exit point.
TEST_F(AnimatorTest, AQuietStateIsTriedAgainWhenItIsEnteredAgainOrWaitsForATime) {
    Animator* a = MakeAnimator(R"({
      "parameters": [{"name": "go", "type": "bool"}, {"name": "late", "type": "bool"}],
      "states": [
        {"name": "Idle", "loop": true, "transitions": [{"to": "Done", "conditions": [{"parameter": "go"}]}]},
        {"name": "Done", "loop": true},
        {"name": "Wait", "length": 0.5, "transitions": [
          {"to": "Idle", "conditions": [{"parameter": "late"}]},
          {"to": "Done", "exitTime": 1, "conditions": [{"parameter": "go"}]}]}
      ]})");
    // "go" stays true for the rest of the test, so nothing below is woken by a change of value.
    a->SetBool("go", true);
    Tick();
    ASSERT_TRUE(In(a, "Done"));
    Tick(3);
    // Same values, another state: its transitions are tried.
    a->Play("Idle");
    Tick();
    EXPECT_TRUE(In(a, "Done"));
    // An exit time is reached without any value changing.
    a->Play("Wait", 0, 0.0f);
    Tick(24);  // 0.48 s
    EXPECT_TRUE(In(a, "Wait"));
    Tick();
    EXPECT_TRUE(In(a, "Done"));
}

// Closed has no poses, Open holds a single key, and Opening and Closing run between 0 and -90
// degrees. Opening switches to Open without a fade, while Open fades into Closing over 0.2 s. The
// path "Frame/Hinge" starts below the animated object and goes down two levels.
const char* kDoor = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Close", "type": "trigger"}],
  "states": [
    {"name": "Closed", "loop": true, "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open"}]}]},
    {"name": "Opening", "length": 0.5,
     "poses": [{"path": "Frame/Hinge", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, -90, 0]}]}],
     "transitions": [{"to": "Open", "exitTime": 1}]},
    {"name": "Open", "loop": true,
     "poses": [{"path": "Frame/Hinge", "rotation": [{"time": 0, "value": [0, -90, 0]}]}],
     "transitions": [{"to": "Closing", "conditions": [{"parameter": "Close"}], "duration": 0.2}]},
    {"name": "Closing", "length": 0.5,
     "poses": [{"path": "Frame/Hinge", "rotation": [{"time": 0, "value": [0, -90, 0]}, {"time": 1, "value": [0, 0, 0]}]}],
     "transitions": [{"to": "Closed", "exitTime": 1}]}
  ]})";

// Takes the door through one full round, checking the hinge angle and what the animator says about
// the crossfade.
TEST_F(AnimatorTest, ADoorPoseSwingsItsChildHinge) {
    GameObject* door = Make("Door");
    GameObject* frame = Make("Frame");
    GameObject* hinge = Make("Hinge");
    frame->transform()->SetParent(door->transform());
    hinge->transform()->SetParent(frame->transform());
    auto* a = door->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(Controller(kDoor));
    // A lambda, so that the rotation is read afresh at each check.
    auto yaw = [&] { return hinge->transform()->localRotation(); };
    // Compares by the angle between two rotations, not by components, because a quaternion and its
    // negative describe the same rotation.
    auto expectYaw = [&](float degrees) {
        const float angle = Quaternion::Angle(yaw(), Quaternion::Euler(0, degrees, 0));
        EXPECT_NEAR(angle, 0.0f, 0.05f) << "expected a yaw of " << degrees;
    };

    Tick(5);
    expectYaw(0.0f);  // Closed has no poses: the hinge is left alone
    a->SetTrigger("Open");
    Tick();  // Opening starts at time 0
    expectYaw(0.0f);
    Tick(13);  // 0.26 s: just past half way
    // 0.26 s of 0.5 s is 0.52 of the way, so -46.8 degrees.
    expectYaw(-90.0f * 0.52f);
    Tick(12);  // 0.5 s: Open
    EXPECT_TRUE(In(a, "Open"));
    // The last key of Opening and the key of Open are both -90, so the switch between them causes
    // no jump.
    expectYaw(-90.0f);

    // Closing crossfades in over 0.2 s; Open stays current until the fade ends.
    a->SetTrigger("Close");
    // The fade starts in this step. It lasts 0.2 s, or ten more frames: after nine it is still
    // running and the tenth ends it.
    Tick();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Open"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Closing"));
    Tick(9);
    EXPECT_TRUE(a->IsInTransition(0));
    Tick();
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Closing"));
    // Once the fade is over there is no next state, and its info matches nothing.
    EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).IsName("Closing"));
    // Closing has been running since the fade began, so 0.2 s of its 0.5 s are gone. The remaining
    // 0.3 s take 15 frames, and the sixteenth is slack.
    Tick(16);
    EXPECT_TRUE(In(a, "Closed"));
    // Closed writes no pose, so this angle is what Closing left behind. Its last key must be
    // written before the state is left: one frame earlier, at 0.48 s, the hinge would still be 3.6
    // degrees off.
    expectYaw(0.0f);
    EXPECT_EQ(log().Count(LogType::Warning), 0u);
}

// Idle holds z at 0 and Walk holds it at 4, so z shows the weight of the fade directly.
TEST_F(AnimatorTest, CrossfadeBlendsPosesOfSourceAndDestination) {
    GameObject* root = Make("Walker");
    GameObject* body = Make("Body");
    body->transform()->SetParent(root->transform());
    auto* a = root->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(Controller(R"({
      "parameters": [{"name": "is_moving", "type": "bool"}],
      "states": [
        {"name": "Idle", "loop": true, "poses": [{"path": "Body", "position": [{"time": 0, "value": [0, 0, 0]}]}],
         "transitions": [{"to": "Walk", "duration": 0.2, "conditions": [{"parameter": "is_moving", "mode": "if"}]}]},
        {"name": "Walk", "loop": true, "poses": [{"path": "Body", "position": [{"time": 0, "value": [0, 0, 4]}]}]}
      ]})"));
    a->SetBool("is_moving", true);
    Tick();  // the crossfade begins
    Tick(5);  // 0.1 s of 0.2
    EXPECT_TRUE(a->IsInTransition(0));
    // Halfway through the fade both states count half: 0.5 * 0 + 0.5 * 4 = 2.
    EXPECT_NEAR(body->transform()->localPosition().z, 2.0f, 1e-3);
    Tick(5);
    EXPECT_FALSE(a->IsInTransition(0));
    // The tolerance is tighter than in the middle of the fade, as the destination now poses alone
    // and nothing of Idle may remain.
    EXPECT_NEAR(body->transform()->localPosition().z, 4.0f, 1e-5);
}

// Uses the version of a transform to tell whether it was written. The body has the same pose in
// both states; the leg is still in Idle and moves in Walk.
TEST_F(AnimatorTest, AHeldPoseIsWrittenOnceAndAChangingOneEveryStep) {
    GameObject* root = Make("Walker");
    GameObject* body = Make("Body");
    GameObject* leg = Make("Leg");
    body->transform()->SetParent(root->transform());
    leg->transform()->SetParent(body->transform());
    auto* a = root->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(Controller(R"({
      "parameters": [{"name": "walk", "type": "bool"}],
      "states": [
        {"name": "Idle", "loop": true, "length": 0.5,
         "poses": [{"path": "Body", "position": [{"time": 0, "value": [0, 0.5, 0]}],
                    "rotation": [{"time": 0, "value": [0, -105, 0]}], "scale": [{"time": 0, "value": [1, 2, 1]}]},
                   {"path": "Body/Leg", "rotation": [{"time": 0, "value": [7, 0, 0]}]}],
         "transitions": [{"to": "Walk", "conditions": [{"parameter": "walk"}]}]},
        {"name": "Walk", "loop": true, "length": 0.5,
         "poses": [{"path": "Body", "position": [{"time": 0, "value": [0, 0.5, 0]}],
                    "rotation": [{"time": 0, "value": [0, -105, 0]}], "scale": [{"time": 0, "value": [1, 2, 1]}]},
                   {"path": "Body/Leg", "rotation": [{"time": 0, "value": [20, 0, 0]}, {"time": 1, "value": [-20, 0, 0]}]}],
         "transitions": [{"to": "Idle", "conditions": [{"parameter": "walk", "mode": "ifNot"}]}]}
      ]})"));
    Transform* b = body->transform();
    Transform* l = leg->transform();
    Tick();
    EXPECT_EQ(b->localPosition(), Vector3(0, 0.5f, 0));
    // Positions and scales are expected back exactly as given. Rotations pass through a conversion
    // from angles and are compared with a tolerance.
    EXPECT_EQ(b->localScale(), Vector3(1, 2, 1));
    EXPECT_NEAR(Quaternion::Angle(b->localRotation(), Quaternion::Euler(0, -105, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(l->localRotation(), Quaternion::Euler(7, 0, 0)), 0.0f, 0.01f);

    // Held: nothing is marked changed, so readers of the version skip both.
    const auto bodyVersion = b->version();
    const auto legVersion = l->version();
    // Twenty frames are 0.4 s of a state that goes on running; time passing must not by itself
    // cause a write.
    Tick(20);
    EXPECT_EQ(b->version(), bodyVersion);
    EXPECT_EQ(l->version(), legVersion);

    // Someone else moves the body: the held pose puts it back once.
    b->SetLocalPosition(Vector3(3, 3, 3));
    Tick();
    EXPECT_EQ(b->localPosition(), Vector3(0, 0.5f, 0));
    // Taken after the repair. If the repair set off another write, the version would go on rising
    // in the next three frames.
    const auto restored = b->version();
    Tick(3);
    EXPECT_EQ(b->version(), restored);

    // A moving leg is written every step; the body, still held, is not.
    a->SetBool("walk", true);
    // Enters Walk at time 0, with the leg at 20 degrees.
    Tick();
    const float startAngle = Quaternion::Angle(l->localRotation(), Quaternion::identity());
    for (int i = 0; i < 5; ++i) {
        const auto before = l->version();
        Tick();
        EXPECT_GT(l->version(), before);
    }
    // Five frames are 0.1 s of 0.5 s, a fifth of the way from 20 to -20, so the leg should be near
    // 12 degrees. The check asks for a change of more than 1 degree, which rules out writes that
    // repeat the same rotation.
    EXPECT_GT(std::fabs(startAngle - Quaternion::Angle(l->localRotation(), Quaternion::identity())), 1.0f);
    // The body was not written even when the state changed, because Walk gives it the values it
    // already has.
    EXPECT_EQ(b->version(), restored);

    // Back to the held leg angle: the rotation is the same as the first time.
    a->SetBool("walk", false);
    // The first frame goes back to Idle; the second checks that the pose stays there.
    Tick(2);
    EXPECT_NEAR(Quaternion::Angle(l->localRotation(), Quaternion::Euler(7, 0, 0)), 0.0f, 0.01f);
}

// A one-shot that has ended counts as held: it rests on its last key, repairs changes from outside
// and copes with its target leaving and coming back.
TEST_F(AnimatorTest, AFinishedOneShotKeepsItsLastPoseInPlace) {
    GameObject* root = Make("Door");
    GameObject* hinge = Make("Hinge");
    GameObject* elsewhere = Make("Elsewhere");
    hinge->transform()->SetParent(root->transform());
    auto* a = root->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(Controller(R"({
      "states": [{"name": "Swing", "length": 0.1,
        "poses": [{"path": "Hinge", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 2]}]}]}]})"));
    Transform* h = hinge->transform();
    // Swing lasts 0.1 s, or five frames, so it is well past its end here. The exact comparison
    // below demands the last key itself, not a value close to it.
    Tick(10);
    ASSERT_EQ(h->localPosition(), Vector3(0, 0, 2));
    const auto held = h->version();
    Tick(5);
    EXPECT_EQ(h->version(), held);

    // Moved by someone else, or its parent moved: put back (the parent's move keeps the local pose).
    h->SetLocalPosition(Vector3(5, 5, 5));
    Tick();
    EXPECT_EQ(h->localPosition(), Vector3(0, 0, 2));
    // The root moves, which changes where the hinge is in the world but not its local position,
    // the one value the pose sets.
    root->transform()->SetPosition(Vector3(1, 0, 0));
    Tick();
    EXPECT_EQ(h->localPosition(), Vector3(0, 0, 2));
    EXPECT_EQ(log().Count(LogType::Warning), 0u);

    // Taken away from the animated object: no longer posed, and said once.
    h->SetParent(elsewhere->transform(), false);
    h->SetLocalPosition(Vector3(7, 7, 7));
    // The hinge is no longer below the root, so the path finds nothing and the foreign position
    // must survive. Three steps give one warning, not three.
    Tick(3);
    EXPECT_EQ(h->localPosition(), Vector3(7, 7, 7));
    EXPECT_EQ(log().Count(LogType::Warning), 1u);
    EXPECT_TRUE(log().Contains("no child transform at path 'Hinge'"));

    // Back again: posed again.
    h->SetParent(root->transform(), false);
    // The child is found again without Rebind or setting the controller anew.
    Tick();
    EXPECT_EQ(h->localPosition(), Vector3(0, 0, 2));
}

// Runs the same script in both culling modes while the engine draws no frames. The state machine
// must behave the same in both; the modes differ in whether the arm is written.
TEST_F(AnimatorTest, WhileNothingDrawsACullingAnimatorStepsWithoutWritingPoses) {
    // Rest already turns the arm by 10 degrees, away from its initial rotation, so a pose written
    // while hidden would show even before Swing begins.
    const char* swing = R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "states": [
        {"name": "Rest", "loop": true, "poses": [{"path": "Arm", "rotation": [{"time": 0, "value": [0, 0, 10]}]}],
         "transitions": [{"to": "Swing", "conditions": [{"parameter": "go"}]}]},
        {"name": "Swing", "loop": true, "length": 1,
         "poses": [{"path": "Arm", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]}]}
      ]})";
    struct Row {
        AnimatorCullingMode mode;
        bool writesWhileHidden;
    };
    for (Row row : {Row{AnimatorCullingMode::AlwaysAnimate, true}, Row{AnimatorCullingMode::CullUpdateTransforms, false}}) {
        SCOPED_TRACE(row.writesWhileHidden ? "always animate" : "cull update transforms");
        GameObject* root = Make("Swinger");
        GameObject* arm = Make("Arm");
        arm->transform()->SetParent(root->transform());
        auto* a = root->AddComponent<Animator>();
        a->SetCullingMode(row.mode);
        a->SetRuntimeAnimatorController(Controller(swing));
        // Switched off before the first step, so that no pose has been written when the scene
        // values are taken below.
        engine().SetDrawsFrames(false);
        Transform* t = arm->transform();
        const Quaternion scenePose = t->localRotation();
        const auto sceneVersion = t->version();

        Tick(3);
        a->SetTrigger("go");
        // The first of the 30 frames enters Swing at time 0, which leaves 29 frames, or 0.58 of
        // the pass.
        Tick(30);  // half a pass of Swing
        // States, transitions and times go on either way.
        EXPECT_TRUE(In(a, "Swing"));
        EXPECT_FALSE(a->GetBool("go"));
        // Derived from the animator's own time and not from a frame count, so it checks that pose
        // and time agree: 0.58 gives 52.2 degrees. This works while the time is below 1, before
        // the loop wraps.
        const float expected = 90.0f * a->GetCurrentAnimatorStateInfo(0).normalizedTime();
        if (row.writesWhileHidden) {
            EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 0, expected)), 0.0f, 0.05f);
        } else {
            EXPECT_EQ(t->localRotation(), scenePose);
            // The version must stay the same too; equal rotations alone would not rule out a write
            // of the same value.
            EXPECT_EQ(t->version(), sceneVersion);
        }
        // Drawing again: the next step writes the pose of where the state is by then.
        engine().SetDrawsFrames(true);
        // No jump back and no catching up: the arm goes straight to the angle for the current
        // time, as if it had been posed all along.
        Tick();
        const float now = 90.0f * a->GetCurrentAnimatorStateInfo(0).normalizedTime();
        EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 0, now)), 0.0f, 0.05f);
        // Destroyed at once, so that the next row does not run with this animator still in the
        // world.
        Object::DestroyImmediate(root);
    }
}

// Checks which time a state gets from Play and which layer is chosen when none is given.
TEST_F(AnimatorTest, PlayJumpsAtOnceAndKeepsTheTimeOfTheRunningState) {
    Animator* a = MakeAnimator(R"({
      "layers": [
        {"name": "Base Layer", "states": [{"name": "Idle", "loop": true}, {"name": "Walk", "length": 2, "loop": true}]},
        {"name": "Face", "states": [{"name": "Neutral", "loop": true}, {"name": "Wave", "loop": true}]}
      ]})");
    a->Play("Walk");
    // No tick has run: Play changes the state inside the call.
    EXPECT_TRUE(In(a, "Walk"));
    Tick(20);
    // 20 frames are 0.4 s of a state 2 s long, so 0.2.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.2f, 1e-4);
    // Without a time, playing the state that is already running does nothing to it. Scripts can
    // therefore call Play in each frame without freezing the state at its start.
    a->Play("Walk");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.2f, 1e-4);
    // With an explicit time the same state does jump. The hash here is that of the full path,
    // layer name included.
    a->Play(Animator::StringToHash("Base Layer.Walk"), 0, 0.75f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.75f, 1e-6);
    a->Play("Idle");
    // A different state without a given time starts at exactly 0.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);

    a->Play("Wave");  // layer -1: the first layer that has it
    EXPECT_TRUE(In(a, "Wave", 1));
    // Layers are independent: playing Wave in Face leaves the base layer where it was.
    EXPECT_TRUE(In(a, "Idle", 0));
    EXPECT_TRUE(a->HasState(1, Animator::StringToHash("Face.Wave")));
    // Wave exists in the other layer, but the question is put to layer 0 alone.
    EXPECT_FALSE(a->HasState(0, Animator::StringToHash("Wave")));
    EXPECT_EQ(a->GetLayerIndex("Face"), 1);

    // An unknown state gives a message in the log and leaves the running state as it is.
    a->Play("Run");
    EXPECT_TRUE(log().Contains("State could not be found"));
    EXPECT_TRUE(In(a, "Idle"));
}

// Sets a trigger in Update; LateUpdate reads the state of the same frame.
class TriggerInUpdate : public Behaviour {
public:
    // Not owned here; the test has to set it before the third frame, as both methods use it
    // without a check.
    Animator* animator = nullptr;
    bool sawRing = false;
    void Update() override {
        // A single fixed frame, so that the set and the read are known to fall within the same
        // one.
        if (Time::frameCount() == 3) animator->SetTrigger("ring");
    }
    void LateUpdate() override {
        if (Time::frameCount() == 3) sawRing = animator->GetCurrentAnimatorStateInfo(0).IsName("Ring");
    }
};

// Checks where in the frame the engine steps animators and which clock and speed it uses, then
// that stepping by hand is possible.
TEST_F(AnimatorTest, TheEngineStepsAnimatorsAfterUpdateInScaledTime) {
    Animator* a = MakeAnimator(R"({
      "parameters": [{"name": "ring", "type": "trigger"}],
      "states": [{"name": "Idle", "loop": true, "transitions": [{"to": "Ring", "conditions": [{"parameter": "ring"}]}]},
                 {"name": "Ring", "length": 1}]})");
    auto* driver = a->gameObject()->AddComponent<TriggerInUpdate>();
    driver->animator = a;
    Tick(3);
    // True if the transition ran between Update and LateUpdate. An animator stepped before Update
    // would show Ring one frame later.
    EXPECT_TRUE(driver->sawRing);

    Time::SetTimeScale(0.5f);
    a->Play("Ring", 0, 0.0f);
    // 10 * 0.02 s at half time scale is 0.1 s.
    Tick(10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.1f, 1e-4);
    a->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    a->SetSpeed(2.0f);
    // The time scale is still 0.5 but no longer counts. At speed 2, ten frames add 0.4 s, from 0.1
    // to 0.5.
    Tick(10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f, 1e-4);
    // The time scale is static and not a property of this animator, so it is set back to 1.
    Time::SetTimeScale(1.0f);

    // Stepping by hand works on a disabled animator, which the engine leaves alone.
    a->SetKeepAnimatorStateOnDisable(true);
    a->SetEnabled(false);
    Tick(10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f, 1e-4);
    // The speed applies to steps made by hand as well: 0.25 * 2 = 0.5 is added to 0.5.
    a->Update(0.25f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 1.0f, 1e-4);
}

// Covers both settings: by default a disabled animator forgets its state and values, and with the
// keep flag it resumes with them.
TEST_F(AnimatorTest, DisablingStartsAgainFromTheDefaults) {
    // The default state is the second one and the default value is true, so falling back to the
    // first state or to false would be noticed.
    Animator* a = MakeAnimator(R"({
      "parameters": [{"name": "show", "type": "bool", "default": true}],
      "defaultState": "Shown",
      "states": [{"name": "Hidden", "tag": "hide"}, {"name": "Shown", "loop": true}]})");
    a->SetBool("show", false);
    a->Play("Hidden");
    Tick(3);
    // Deactivating the whole object has the same effect on the animator as disabling the
    // component.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // Read without a tick in between: the reset is complete when the object is active again, not
    // one step later.
    EXPECT_TRUE(a->GetBool("show"));
    EXPECT_TRUE(In(a, "Shown"));
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsTag("hide"));

    a->SetKeepAnimatorStateOnDisable(true);
    a->SetBool("show", false);
    a->Play("Hidden");
    // This time the component is switched off and not the object; the flag has to be set before
    // that happens.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_FALSE(a->GetBool("show"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("hide"));
    // After going off and on twice the animator is registered once. A second entry would step it
    // twice per frame, and a missing one would leave it standing still.
    EXPECT_EQ(engine().GetSystem<AnimationSystem>().animatorCount(), 1u);
}

}  // namespace
