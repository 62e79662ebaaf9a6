/*
 * Plays short clips on a game object and checks its pose, the play state and the clip's time after
 * a set number of frames. Clips reach the component in three ways: added by name, set as the
 * default clip, or read from inline JSON fields as a scene document would give them. A frame of
 * the test world lasts 0.02 s, and the expected values are worked out from that. Key times are
 * fractions of the clip's length, so one set of keys serves clips of different lengths. The last
 * test covers the error texts for clip documents that cannot be read.
 */
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DocumentContext.h"
#include "engine/core/JsonReadVisitor.h"
#include "support/TestWorld.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// A clip moving its object's x from 0 to 1 over its length.
std::shared_ptr<AnimationClip> Slide(const std::string& name, float length, WrapMode mode) {
    std::string error;
    // The empty path poses the object that holds the component. Key time 1 is the clip's end
    // whatever its length, so x equals the fraction played.
    json doc = json::parse(R"({"poses": [{"path": "", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]})");
    doc["name"] = name;
    doc["length"] = length;
    doc["wrapMode"] = EnumName(mode);
    // The second argument is the file name that error messages start with.
    auto clip = AnimationClip::FromJson(doc, name + ".anim.json", error);
    // EXPECT does not stop the test, so after a failure the caller still receives the null clip.
    EXPECT_TRUE(clip) << error;
    return clip;
}

class AnimationTest : public testing_support::TestWorld {};

TEST_F(AnimationTest, PlayStopAndIsPlayingOverTimeForOnceAndLoopClips) {
    GameObject* go = Make("Board");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Slide("Enter", 0.5f, WrapMode::Once), "Enter");
    anim->AddClip(Slide("Idle", 0.5f, WrapMode::Loop), "Idle");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->GetClipCount(), 2);

    EXPECT_TRUE(anim->Play("Enter"));
    EXPECT_TRUE(anim->isPlaying());
    // 24 frames are 0.48 s of a 0.5 s clip, so x is 0.48 / 0.5 = 0.96. The next frame reaches the
    // end.
    Tick(24);
    EXPECT_TRUE(anim->IsPlaying("Enter"));
    EXPECT_NEAR(go->transform()->localPosition().x, 0.96f, 1e-4);
    Tick();
    EXPECT_FALSE(anim->isPlaying()) << "a Once clip stops at its end";
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.0f) << "with its last pose";
    // Ending rewinds the clock to 0 but does not move the object back: pose and time part ways
    // here.
    EXPECT_EQ(anim->GetState("Enter")->time(), 0.0f);

    EXPECT_TRUE(anim->Play("Idle"));
    Tick(60);  // 1.2 s: 2.4 passes
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_NEAR(go->transform()->localPosition().x, 0.4f, 1e-4);
    anim->Play("Idle");  // already playing: goes on
    // The state's time is not wrapped for a loop: it reads 1.2 although the pose is that of 0.2 s
    // into the third pass.
    EXPECT_NEAR(anim->GetState("Idle")->time(), 1.2f, 1e-4);

    EXPECT_TRUE(anim->Play("Enter"));
    EXPECT_FALSE(anim->IsPlaying("Idle")) << "playing a clip stops the others";
    anim->Stop("Enter");
    EXPECT_FALSE(anim->isPlaying());

    anim->Play("Idle");
    Tick(3);
    // Stop without a name ends whatever plays and rewinds it, dropping the 0.06 s played.
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->GetState("Idle")->time(), 0.0f);

    // An unknown name is no crash: Play returns false and the log names the clip.
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_TRUE(log().Contains("Missing"));
}

// `x` is the position expected after `frames` frames; as the clip runs from 0 to 1 in one second,
// it is also the clip time after wrapping.
struct WrapCase {
    const char* name;
    WrapMode mode;
    int frames;  // of a 1 s clip
    bool playing;
    float x;
};

class AnimationWrapTest : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrapTest, WrapModeDecidesPoseAndWhetherItStillPlays) {
    const WrapCase& c = GetParam();
    GameObject* go = Make("Thing");
    auto* anim = go->AddComponent<Animation>();
    // Makes this the default clip, which is the one Play without a name starts.
    anim->SetClip(Slide("Move", 1.0f, c.mode));
    ASSERT_TRUE(anim->Play());
    Tick(c.frames);
    EXPECT_EQ(anim->isPlaying(), c.playing);
    EXPECT_NEAR(go->transform()->localPosition().x, c.x, 1e-4);
}

// Loop: 75 frames are 1.5 s, so x is 0.5 in the second pass. PingPong: 80 frames are 1.6 s, 0.6 s
// into the way back, so x is 0.4. ClampForever holds 1.0 after 2 s and, unlike Once, still counts
// as playing.
INSTANTIATE_TEST_SUITE_P(Modes, AnimationWrapTest,
                         ::testing::Values(WrapCase{"OnceMidway", WrapMode::Once, 25, true, 0.5f},
                                           WrapCase{"OnceEnded", WrapMode::Once, 60, false, 1.0f},
                                           WrapCase{"DefaultIsOnce", WrapMode::Default, 60, false, 1.0f},
                                           WrapCase{"Loop", WrapMode::Loop, 75, true, 0.5f},
                                           WrapCase{"PingPongReturning", WrapMode::PingPong, 80, true, 0.4f},
                                           WrapCase{"ClampForever", WrapMode::ClampForever, 100, true, 1.0f}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, InlineClipsFromFieldsPlayAutomaticallyWhenEnabled) {
    GameObject* go = Make("Icon");
    // Inactive while the component is added and its fields are read, so that automatic play starts
    // only once the clip is there.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    const json fields = json::parse(R"({
      "playAutomatically": true,
      "inlineClips": [{"name": "Bump", "length": 0.2, "wrapMode": "Once",
        "poses": [{"path": "", "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]},
                                         {"time": 1, "value": [1, 1, 1]}]}]}]})");
    DocumentContext context;
    context.file = "Icon.json";
    JsonReadVisitor reader(fields, "components/0", context);
    anim->VisitFields(reader);
    reader.Finish();
    ASSERT_FALSE(reader.failed()) << reader.error();
    // Called after the fields are read and before activation, the order this test relies on for
    // the inline clip to be ready.
    anim->OnValidate();

    go->SetActive(true);
    ASSERT_TRUE(anim->clip());
    EXPECT_EQ(anim->clip()->name(), "Bump");
    EXPECT_TRUE(anim->IsPlaying("Bump"));
    // 5 frames are 0.1 s, half of the 0.2 s clip, which is the key with scale 2.
    Tick(5);
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-4);
    Tick(5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4);

    // Deactivating stops it; activating plays it again from the start.
    anim->Play();
    Tick(2);
    go->SetActive(false);
    EXPECT_FALSE(anim->isPlaying());
    go->SetActive(true);
    // 0.04 s had been played before the deactivation, so a time of 0 shows a restart and not a
    // resume.
    EXPECT_NEAR(anim->GetState("Bump")->time(), 0.0f, 1e-6);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimationTest, MalformedClipDocumentsNameFileAndPath) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"length": -1})", "Bell.anim.json: 'length' must be greater than 0"},
        {R"({"wrapMode": "Forever"})", "Bell.anim.json: unknown wrapMode 'Forever'"},
        {R"({"poses": [{"path": "Bell", "rotation": [{"time": 0.5}]}]})",
         "Bell.anim.json: /poses/0/rotation/0: missing field 'value'"},
        {R"({"frames": 3})", "Bell.anim.json: unknown field 'frames'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(json::parse(c.json), "Bell.anim.json", error));
        // rfind from position 0 tests for a prefix, so a message may go on after the expected
        // text. The numbers in its paths count from 0.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
