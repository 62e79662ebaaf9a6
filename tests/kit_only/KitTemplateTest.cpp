// Built into its own program that links the engine and the kit only: the
// kit's components must register themselves for any program that links it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "Nimbrel/UI/v2/UIBase.h"
#include "ostrel/Navigator/NavigatorUnit_FakePlayer.h"
#include "ostrel/RotateFixer.h"
#include "support/TempAssets.h"

namespace {

// Loads a template that names its components only by text, makes a copy of it and looks for the
// components on that copy. This works only if the kit's types are in the type registry without any
// set-up call from the test. The second test asks the registry directly: kit types must be found,
// game types must not.
TEST(KitOnlyProgramTest, LoadsATemplateMadeOfKitComponents) {
    // The template is written before the engine is made and before the load that reads it.
    testing_support::TempAssets assets("kit-only");
    assets.Write("Kit/Sample.json", R"({"objects": [
  {"id": 1, "name": "Sample", "components": [
    {"id": 2, "type": "Ostrel::Common::RotateFixer"},
    {"id": 3, "type": "Ostrel::Common::Navigator::NavigatorUnit_FakePlayer", "fields": {"_navigatorType": "FakePlayer3"}}]},
  {"id": 11, "name": "Panel", "parent": 1, "transform": {"id": 13, "type": "engine::RectTransform"},
   "components": [{"id": 12, "type": "Velmora::UIv2::UIBase"}]}
]})");
    engine::Engine engine;
    engine::GameObject* tpl = engine::Resources::LoadTemplate("Kit/Sample");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* copy = engine::Object::Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Ostrel::Common::RotateFixer>(), nullptr);
    auto* unit = copy->GetComponent<Ostrel::Common::Navigator::NavigatorUnit_FakePlayer>();
    ASSERT_NE(unit, nullptr);
    // The template gives the field as the text "FakePlayer3", so this shows that the loader turned
    // it into the enum value and that the copy kept it.
    EXPECT_EQ(unit->NavigatorType(), Ostrel::Common::Navigator::ENavigator::FakePlayer3);
    // Panel names id 1 as its parent, so it must arrive as the only child of Sample, with its own
    // component still attached.
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_NE(copy->transform()->GetChild(0)->gameObject()->GetComponent<Velmora::UIv2::UIBase>(), nullptr);
}

TEST(KitOnlyProgramTest, HoldsNothingOfTheGame) {
    EXPECT_NE(engine::TypeRegistry::Find("Ostrel::Common::SimpleSafeArea"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Find("Tarvick::Util::FadeView"), nullptr);
    EXPECT_EQ(engine::TypeRegistry::Find("Stage"), nullptr);
    EXPECT_EQ(engine::TypeRegistry::Find("BellBoard"), nullptr);
}

}  // namespace
