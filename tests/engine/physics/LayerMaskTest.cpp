// Layer names, masks and the collision matrix: process settings that outlive engines.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Resets on both sides of a test, so that it neither inherits settings nor leaves any behind. The
// log capture lets the tests count the errors that refused calls report.
class LayerMaskTest : public ::testing::Test {
protected:
    void SetUp() override { Physics::ResetSettings(); }
    void TearDown() override { Physics::ResetSettings(); }
    testing_support::LogCapture log_;
};

TEST_F(LayerMaskTest, BuiltInLayersHaveTheEngineNames) {
    const std::pair<int, const char*> builtIn[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const auto& [layer, name] : builtIn) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Ditcher"), -1);
    // Unnamed layers read back as an empty string, but looking up the empty string does not find
    // one of them.
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // Layer 3 is valid but has no name, while 32 and -1 lie outside the range of 0 to 31. All
    // three read as empty.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST_F(LayerMaskTest, ProjectLayersGetNamesAndMasks) {
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Ditcher"));
    ASSERT_TRUE(LayerMask::SetLayerName(31, "Detector"));
    EXPECT_EQ(LayerMask::NameToLayer("Ditcher"), 8);
    EXPECT_EQ(LayerMask::GetMask("Ditcher"), 1 << 8);
    // Names may be mixed string types, and an unknown one adds no bit. The expected value is built
    // unsigned because bit 31 does not fit a positive int.
    EXPECT_EQ(LayerMask::GetMask("Ditcher", std::string("Detector"), "Nope"), static_cast<int>((1u << 8) | (1u << 31)));
    EXPECT_EQ(LayerMask::GetMask({"UI", "Default"}), (1 << 5) | 1);
    LayerMask mask = LayerMask::GetMask("Detector");
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_FALSE(mask.Contains(8));
    EXPECT_LT(static_cast<int>(mask), 0);  // bit 31 is the sign bit, as in the engine

    // Renaming moves the name; clearing frees it.
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Resident"));
    EXPECT_EQ(LayerMask::NameToLayer("Ditcher"), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(8, ""));
    EXPECT_EQ(LayerMask::NameToLayer("Resident"), -1);
    // Unknown names in lookups and masks are ordinary results, not errors.
    EXPECT_EQ(log_.Count(LogType::Error), 0u);
}

TEST_F(LayerMaskTest, BadLayerNamesAreRefusedWithAnError) {
    ASSERT_TRUE(LayerMask::SetLayerName(9, "Place"));
    EXPECT_FALSE(LayerMask::SetLayerName(0, "Ground"));    // built in
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Place"));    // taken
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Default"));  // taken by a built-in
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    EXPECT_FALSE(LayerMask::SetLayerName(-1, "Far"));
    // One error for each of the five refused calls above.
    EXPECT_EQ(log_.Count(LogType::Error), 5u);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    // A refused name leaves the layer as it was, so 10 is still unnamed after two attempts.
    EXPECT_EQ(LayerMask::LayerToName(10), "");
}

TEST_F(LayerMaskTest, CollisionMatrixIsSymmetricAndCollidesByDefault) {
    for (int a = 0; a < 32; ++a) {
        for (int b = 0; b < 32; ++b) ASSERT_FALSE(Physics::GetIgnoreLayerCollision(a, b));
    }
    Physics::IgnoreLayerCollision(3, 7);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 3));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 7));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    // A set bit means that the layers collide, so ignoring one pair clears bit 7 and leaves the
    // other 31 set.
    EXPECT_EQ(Physics::GetLayerCollisionMask(3), ~(1 << 7));
    // A layer can ignore itself, and the highest layer works like the others.
    Physics::IgnoreLayerCollision(31, 31);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(31, 31));
    // Lifting the rule with the layers swapped clears the same pair that was set as 3 and 7.
    Physics::IgnoreLayerCollision(7, 3, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));

    // 32 is out of range: the call logs an error, and reading the same pair reports that it is not
    // ignored.
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_EQ(log_.Count(LogType::Error), 1u);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 32));
}

TEST_F(LayerMaskTest, SettingsOutliveEnginesUntilReset) {
    {
        // The scope ends the first engine before the second one starts, so what the second reads
        // can only come from process-wide state.
        Engine first;
        LayerMask::SetLayerName(12, "Place");
        Physics::IgnoreLayerCollision(12, 0);
        Physics::SetQueriesHitTriggers(false);
    }
    {
        Engine second;
        EXPECT_EQ(LayerMask::NameToLayer("Place"), 12);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 12));
        EXPECT_FALSE(Physics::queriesHitTriggers());
    }
    Physics::ResetSettings();
    EXPECT_EQ(LayerMask::NameToLayer("Place"), -1);
    // A reset removes project names but keeps the built-in ones.
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 12));
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

}  // namespace
}  // namespace engine
