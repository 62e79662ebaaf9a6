/*
 * Checks the names that scene files depend on: component types must be found in the registry, and
 * their fields must be readable under the spelled-out keys. AssignFields carries the second check,
 * since it raises a test failure when the read visitor reports an error. Renaming a type or field
 * in code without changing the scenes shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Guide.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Stage.h"
#include "engine/core/TypeRegistry.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;
using scripts_test::AssignFields;
using testing_support::TestWorld;

namespace {

class SceneFieldsTest : public TestWorld {};

TEST_F(SceneFieldsTest, ComponentsAreRegisteredByTheirNames) {
    for (const char* name : {"Stage", "PlayableCharacter", "HidingPlace", "Guide", "Tracker"}) {
        const TypeRegistry::TypeInfo* info = TypeRegistry::Find(name);
        ASSERT_NE(info, nullptr) << name;
        // Being listed is not enough: without a creation function the type could not be added from
        // a scene.
        EXPECT_TRUE(info->createComponent) << name;
    }
}

// A scene file assigns fields by these names; an unknown name fails the read.
TEST_F(SceneFieldsTest, FieldNamesAreTheScenesNames) {
    GameObject* go = Make("Scene");
    // Most references are null because only the key is under test; the numbers just need the right
    // type.
    AssignFields(go->AddComponent<Stage>(),
                 {{"_playableCharacter", nullptr}, {"_playerTracker", nullptr}, {"_hidingPlaces", nlohmann::json::array()},
                  {"_stopRad", 12.5}, {"_runRad", 25}, {"_stopElevation", 45}, {"_runElevation", 15},
                  {"_camMovingTime", 3.5}, {"_startTimerTmp", nullptr}, {"_timerTmp", nullptr},
                  {"_roundDuration", 180}});
    AssignFields(go->AddComponent<PlayableCharacter>(),
                 {{"_animator", nullptr}, {"_name", "xX_GlitchXx"}, {"_col", nullptr}, {"_pivot", nullptr},
                  {"_rtf", nullptr}, {"_levelTmp", nullptr}, {"_ps", nullptr}, {"_audio", nullptr}});
    AssignFields(go->AddComponent<HidingPlace>(), {{"_type", "HidingPlace"}, {"_col", nullptr}, {"_anim", nullptr}});
    AssignFields(go->AddComponent<Guide>(), {{"_guideGO", nullptr}});
    // Enum fields are stored as text, so these two lines confirm that the name was turned into the
    // matching value and not merely accepted.
    EXPECT_EQ(go->GetComponent<PlayableCharacter>()->Name(), EFakeDitcherName::xX_GlitchXx);
    EXPECT_EQ(go->GetComponent<HidingPlace>()->Type(), EPlaceType::HidingPlace);
}

}  // namespace
