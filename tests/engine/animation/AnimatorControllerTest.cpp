/*
 * Checks how controller JSON becomes an AnimatorController and what is reported when it cannot.
 * Most tests build a json value in memory, hand it to FromJson with a file name and an error
 * string, and read back parameters, layers and states, where names have been resolved to indexes.
 * The malformed cases start from one valid door document, damage a fresh copy and check the start
 * and the text of the error. The last fixture writes real files to a temporary folder and goes
 * through FromFile and Resources::Load.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Resources.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// A door: Closed -(trigger Open)-> Opening -(exit time)-> Open -(bool locked)-> Closed.
json DoorDocument() {
    // Tests address this document by position: states 0 to 2 are Closed, Opening and Open,
    // parameters 0 to 3 are Open, locked, count and speed. Reordering or inserting entries breaks
    // the expected indexes below and the JSON paths of the malformed cases.
    return json::parse(R"({
      "parameters": [
        {"name": "Open", "type": "trigger"},
        {"name": "locked", "type": "bool", "default": false},
        {"name": "count", "type": "int", "default": 2},
        {"name": "speed", "type": "float", "default": 0.5}
      ],
      "defaultState": "Closed",
      "states": [
        {"name": "Closed", "tag": "shut", "loop": true,
         "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open"}]}]},
        {"name": "Opening", "length": 0.5,
         "poses": [{"path": "Hinge", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}],
         "transitions": [{"to": "Open", "exitTime": 1}]},
        {"name": "Open",
         "transitions": [{"to": "Closed", "conditions": [{"parameter": "locked", "mode": "if"}]}]}
      ]
    })");
}

TEST(AnimatorControllerTest, ReadsParametersStatesAndTransitions) {
    std::string error;
    auto c = AnimatorController::FromJson(DoorDocument(), "Doors.controller.json", error);
    ASSERT_TRUE(c) << error;
    // The name comes from the file name with ".controller.json" cut off; the document itself
    // carries none.
    EXPECT_EQ(c->name(), "Doors");
    ASSERT_EQ(c->parameters().size(), 4u);
    EXPECT_EQ(c->parameters()[0].type, AnimatorControllerParameterType::Trigger);
    EXPECT_EQ(c->parameters()[2].defaultInt, 2);
    EXPECT_FLOAT_EQ(c->parameters()[3].defaultFloat, 0.5f);
    // The lookup takes a hash and gives the position in parameters(), so "locked", declared
    // second, is 1. A miss is -1, not an error.
    EXPECT_EQ(c->FindParameter(Animator::StringToHash("locked")), 1);
    EXPECT_EQ(c->FindParameter(Animator::StringToHash("missing")), -1);

    // The document has no "layers" field: its root states become a single layer with the name
    // "Base Layer", which is also the prefix of full state paths.
    ASSERT_EQ(c->layers().size(), 1u);
    const AnimatorControllerLayer& layer = c->layers()[0];
    EXPECT_EQ(layer.name, "Base Layer");
    EXPECT_EQ(layer.defaultState, 0);
    const AnimatorState& opening = layer.states[1];
    EXPECT_FLOAT_EQ(opening.length, 0.5f);
    EXPECT_FALSE(opening.loop);
    ASSERT_EQ(opening.transitions.size(), 1u);
    EXPECT_TRUE(opening.transitions[0].hasExitTime);  // implied by exitTime
    // "to": "Open" has been resolved to the position of that state, which stands after Opening, so
    // forward references must work.
    EXPECT_EQ(opening.transitions[0].destinationState, 2);
    EXPECT_EQ(opening.poses.at(0).path, "Hinge");

    // States are found by short name and by full path.
    EXPECT_EQ(c->FindState(0, Animator::StringToHash("Open")), 2);
    EXPECT_EQ(c->FindState(0, Animator::StringToHash("Base Layer.Open")), 2);
    // There is no layer 1 here. The lookup answers -1 for a layer out of range, just as for an
    // unknown state.
    EXPECT_EQ(c->FindState(1, Animator::StringToHash("Open")), -1);
    EXPECT_EQ(layer.states[0].tagHash, Animator::StringToHash("shut"));
}

TEST(AnimatorControllerTest, FindsEveryParameterOfSmallAndLargeControllers) {
    // The neighbouring sizes 16 and 17 would show a lookup that goes wrong as the count passes a
    // power of two; 1 and 40 cover the ends.
    for (int count : {1, 16, 17, 40}) {
        json doc = json::parse(R"({"states": [{"name": "Idle"}]})");
        doc["parameters"] = json::array();
        // The number in the name equals the position, so the expected index of "p7" is simply 7.
        for (int i = 0; i < count; ++i) doc["parameters"].push_back({{"name", "p" + std::to_string(i)}, {"type", "bool"}});
        std::string error;
        auto c = AnimatorController::FromJson(doc, "Many.controller.json", error);
        ASSERT_TRUE(c) << error;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(c->FindParameter(Animator::StringToHash("p" + std::to_string(i))), i) << count << " parameters";
        }
        // The first name past the end: with 16 parameters p0 to p15 exist and p16 must be missing.
        // A lookup that probes one entry too far would fail here.
        EXPECT_EQ(c->FindParameter(Animator::StringToHash("p" + std::to_string(count))), -1) << count << " parameters";
    }
}

// A state whose poses hold is posed once and then left alone: only exact
// repeats of one finite value (not -0, which interpolates to +0) count.
TEST(AnimatorControllerTest, KnowsWhichStatesHoldOnePose) {
    struct Case {
        const char* poses;
        bool holds;
    };
    // One key holds wherever its time lies, even at 0.5. Two keys hold if their values are equal,
    // so 3 against 3.0001 does not. A single moving track is enough to make the whole state count
    // as moving, as in the row where A is still and B turns by 9 degrees. A state without poses
    // holds, since there is nothing to change.
    const Case cases[] = {
        {R"([{"path": "A", "scale": [{"time": 0, "value": [1, 2, 1]}]}])", true},
        {R"([{"path": "A", "position": [{"time": 0, "value": [1, 0, 3]}, {"time": 1, "value": [1, 0, 3]}]},
             {"path": "B", "rotation": [{"time": 0.5, "value": [0, 90, 0]}]}])", true},
        {R"([{"path": "A", "position": [{"time": 0, "value": [1, 0, 3]}, {"time": 1, "value": [1, 0, 3.0001]}]}])", false},
        {R"([{"path": "A", "scale": [{"time": 0, "value": [1, 1, 1]}]},
             {"path": "B", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 9, 0]}]}])", false},
        {R"([{"path": "A", "rotation": [{"time": 0, "value": [-0.0, 0, 0]}, {"time": 1, "value": [-0.0, 0, 0]}]}])", false},
        {R"([])", true},
    };
    for (const Case& c : cases) {
        json doc = json::parse(R"({"states": [{"name": "S", "loop": true}]})");
        doc["states"][0]["poses"] = json::parse(c.poses);
        std::string error;
        auto controller = AnimatorController::FromJson(doc, "Poses.controller.json", error);
        ASSERT_TRUE(controller) << error;
        // The flag is already set when loading returns; no animator has to run first.
        EXPECT_EQ(controller->layers()[0].states[0].posesHold, c.holds) << c.poses;
    }
}

TEST(AnimatorControllerTest, StringToHashIsCrc32) {
    // Check values of the IEEE CRC-32.
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);
    // The casts compare bit patterns as unsigned 32-bit numbers. The first check value has its top
    // bit set and would be negative in a signed int.
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("The quick brown fox jumps over the lazy dog")),
              0x414FA339u);
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // Hashing is case sensitive, so parameter and state names must match in case too.
    EXPECT_NE(Animator::StringToHash("Open"), Animator::StringToHash("open"));
}

// One way to spoil the door document and the error it must give. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct MalformedCase {
    const char* name;
    // Edits the document in place; it may also replace the root, as NotAnObject does.
    std::function<void(json&)> damage;
    std::string path;     // where the error points ("" for the document itself)
    std::string message;  // a fragment of the message
};

class AnimatorControllerMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Damages a document, loads it and expects a null controller with a single-line error that starts
// with the file name and the JSON path.
TEST_P(AnimatorControllerMalformedTest, GivesOneErrorNamingTheFileAndPath) {
    const MalformedCase& c = GetParam();
    // Built anew for this case, so damage done by another case cannot leak in.
    json doc = DoorDocument();
    c.damage(doc);
    std::string error;
    auto controller = AnimatorController::FromJson(doc, "Doors.controller.json", error);
    EXPECT_FALSE(controller);
    // With the path "/states/1" the prefix is "Doors.controller.json: /states/1: ". For a fault in
    // the root the path part is left out together with its colon.
    const std::string prefix = "Doors.controller.json: " + (c.path.empty() ? std::string() : c.path + ": ");
    // Searching backwards from position 0 can match at the start alone, so this is a "starts with"
    // test. Finding the prefix further in would not do.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// A case should leave one fault or rely on a fixed order of checks. NoStates and EmptyStates drop
// "defaultState" too, so that it does not name a state that is gone. DuplicateParameter renames
// "locked" and thereby orphans a condition, yet the duplicate is what must be reported, so
// parameters are checked before conditions. DuplicateState likewise orphans the transition to
// "Open", so state names are checked before destinations.
INSTANTIATE_TEST_SUITE_P(
    Documents, AnimatorControllerMalformedTest,
    ::testing::Values(
        MalformedCase{"NotAnObject", [](json& d) { d = json::array(); }, "", "expected a JSON object, got an array"},
        MalformedCase{"UnknownRootField", [](json& d) { d["parmeters"] = json::array(); }, "", "unknown field 'parmeters'"},
        MalformedCase{"NoStates", [](json& d) { d.erase("states"); d.erase("defaultState"); }, "",
                      "missing field 'states'"},
        MalformedCase{"EmptyStates", [](json& d) { d["states"] = json::array(); d.erase("defaultState"); }, "/states",
                      "at least one state"},
        MalformedCase{"UnknownParameterType", [](json& d) { d["parameters"][1]["type"] = "boolean"; }, "/parameters/1",
                      "unknown type 'boolean'"},
        MalformedCase{"DuplicateParameter", [](json& d) { d["parameters"][1]["name"] = "Open"; }, "/parameters/1",
                      "a second parameter named 'Open'"},
        MalformedCase{"DefaultOfWrongType", [](json& d) { d["parameters"][2]["default"] = 1.5; }, "/parameters/2",
                      "'default' must be an integer"},
        MalformedCase{"StateWithoutName", [](json& d) { d["states"][1].erase("name"); }, "/states/1",
                      "missing field 'name'"},
        MalformedCase{"DuplicateState", [](json& d) { d["states"][2]["name"] = "Closed"; }, "/states/2",
                      "a second state named 'Closed'"},
        MalformedCase{"ZeroLength", [](json& d) { d["states"][1]["length"] = 0; }, "/states/1",
                      "'length' must be greater than 0"},
        MalformedCase{"LengthAsText", [](json& d) { d["states"][1]["length"] = "0.5"; }, "/states/1",
                      "'length' must be a number, got a string"},
        MalformedCase{"MisspeltStateField", [](json& d) { d["states"][0]["trasitions"] = json::array(); }, "/states/0",
                      "unknown field 'trasitions'"},
        MalformedCase{"UnknownDefaultState", [](json& d) { d["defaultState"] = "Shut"; }, "",
                      "unknown state 'Shut' in 'defaultState'"},
        MalformedCase{"UnknownDestination", [](json& d) { d["states"][0]["transitions"][0]["to"] = "Opne"; },
                      "/states/0/transitions/0", "unknown state 'Opne' in 'to'"},
        MalformedCase{"UnknownConditionParameter",
                      [](json& d) { d["states"][2]["transitions"][0]["conditions"][0]["parameter"] = "opn"; },
                      "/states/2/transitions/0/conditions/0", "unknown parameter 'opn'"},
        MalformedCase{"ComparisonOnTrigger",
                      [](json& d) { d["states"][0]["transitions"][0]["conditions"][0]["mode"] = "greater"; },
                      "/states/0/transitions/0/conditions/0", "mode 'greater' does not apply to the trigger parameter"},
        MalformedCase{"IntConditionWithoutMode",
                      [](json& d) { d["states"][2]["transitions"][0]["conditions"][0] = {{"parameter", "count"}}; },
                      "/states/2/transitions/0/conditions/0", "missing field 'mode'"},
        MalformedCase{"ComparisonWithoutThreshold",
                      [](json& d) {
                          // Replaces the whole condition, so that "locked" and its mode are gone
                          // and the absent threshold is the one fault. A bool or trigger condition
                          // needs no threshold.
                          d["states"][2]["transitions"][0]["conditions"][0] = {{"parameter", "speed"}, {"mode", "less"}};
                      },
                      "/states/2/transitions/0/conditions/0", "missing field 'threshold'"},
        MalformedCase{"UnknownMode",
                      [](json& d) { d["states"][2]["transitions"][0]["conditions"][0]["mode"] = "true"; },
                      "/states/2/transitions/0/conditions/0", "unknown mode 'true'"},
        MalformedCase{"TransitionThatCanNeverFire",
                      [](json& d) { d["states"][1]["transitions"][0].erase("exitTime"); }, "/states/1/transitions/0",
                      "needs conditions or an exit time"},
        MalformedCase{"NegativeDuration", [](json& d) { d["states"][0]["transitions"][0]["duration"] = -1; },
                      "/states/0/transitions/0", "'duration' must not be negative"},
        MalformedCase{"AnyStateWithExitTime",
                      [](json& d) { d["anyStateTransitions"] = json::parse(R"([{"to": "Closed", "exitTime": 0.5}])"); },
                      "/anyStateTransitions/0", "cannot have an exit time"},
        MalformedCase{"PoseKeyOutOfRange", [](json& d) { d["states"][1]["poses"][0]["rotation"][1]["time"] = 2; },
                      "/states/1/poses/0/rotation/1", "must lie in [0, 1]"},
        MalformedCase{"PoseKeysOutOfOrder", [](json& d) { d["states"][1]["poses"][0]["rotation"][0]["time"] = 1.0; d["states"][1]["poses"][0]["rotation"][1]["time"] = 0.5; },
                      "/states/1/poses/0/rotation/1", "keys must be in time order"},
        MalformedCase{"PoseValueNotAVector", [](json& d) { d["states"][1]["poses"][0]["rotation"][0]["value"] = 90; },
                      "/states/1/poses/0/rotation/0", "'value' must be an array of three numbers"},
        MalformedCase{"PoseWithoutPath", [](json& d) { d["states"][1]["poses"][0].erase("path"); },
                      "/states/1/poses/0", "missing field 'path'"},
        MalformedCase{"DuplicateLayer",
                      [](json& d) {
                          // The layer is built as a copy before d is overwritten on the next line.
                          // The same layer is listed twice, and the blame falls on the second,
                          // "/layers/1".
                          json layer = {{"name", "Base Layer"}, {"states", d["states"]}};
                          // The new root has "layers" in place of "states" and drops
                          // "defaultState", since the root form with one implied layer no longer
                          // applies.
                          d = {{"parameters", d["parameters"]}, {"layers", json::array({layer, layer})}};
                      },
                      "/layers/1", "a second layer named 'Base Layer'"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Files: the loader names the file, and Resources finds controllers by path.
class AnimatorControllerFileTest : public testing_support::TestWorld {
protected:
    // The path is relative to the resources folder below the root of assets_, as the FromFile
    // calls show by spelling it out.
    void Write(const std::string& relative, const std::string& text) { assets_.Write(relative, text); }

    testing_support::TempAssets assets_{"animctl"};
};

// Goes through a good file, a cut-off one, one with a number too large and one that does not
// exist.
TEST_F(AnimatorControllerFileTest, LoadsThroughResourcesAndReportsDamagedFiles) {
    Write("Doors/Front.controller.json", DoorDocument().dump());
    // Resources takes the path without the ".controller.json" ending.
    auto c = Resources::Load<AnimatorController>("Doors/Front");
    ASSERT_TRUE(c);
    // Just the last part of the path is kept as the name; the folder "Doors" is dropped.
    EXPECT_EQ(c->name(), "Front");
    EXPECT_EQ(c->layers()[0].states.size(), 3u);

    // The text ends after one complete state, with the array and the root still open. It is 27
    // characters long, hence column 27 below, and the parser stands where element 1 would begin,
    // hence "/states/1".
    Write("Doors/Broken.controller.json", R"({"states": [ {"name": "A"} )");
    std::string error;
    EXPECT_FALSE(AnimatorController::FromFile(assets_.root() / "resources" / "Doors" / "Broken.controller.json", error));
    EXPECT_NE(error.find("Broken.controller.json: /states/1: invalid JSON"), std::string::npos) << error;
    EXPECT_NE(error.find("(line 1, column 27)"), std::string::npos) << error;
    // Unlike FromFile, this call has no error string to fill: it returns null and the reason goes
    // to the log.
    EXPECT_FALSE(Resources::Load<AnimatorController>("Doors/Broken"));
    EXPECT_TRUE(log().Contains("Broken.controller.json")) << "the damaged file is reported";

    // This is well-formed JSON, but 1e400 is beyond the largest double, about 1.8e308. The error
    // must give the path of the number and quote it as written.
    Write("Doors/Huge.controller.json", R"({"states": [{"name": "A", "length": 1e400}]})");
    EXPECT_FALSE(AnimatorController::FromFile(assets_.root() / "resources" / "Doors" / "Huge.controller.json", error));
    EXPECT_NE(error.find("Huge.controller.json: /states/0/length: number out of range"), std::string::npos) << error;
    EXPECT_NE(error.find("1e400"), std::string::npos) << error;

    // A file that cannot be opened gives an error of the same form, starting from the file name,
    // and no controller.
    EXPECT_FALSE(AnimatorController::FromFile(assets_.root() / "nothing.controller.json", error));
    EXPECT_NE(error.find("nothing.controller.json: cannot read the file"), std::string::npos) << error;
}

}  // namespace
