/*
 * Drives SimpleTransformer, which animates one assigned target toward preset poses and keeps a
 * separate coroutine handle for position, rotation and scale. Each test starts changes by preset
 * and curve key, advances frames of 0.02 s with Tick and compares the target's pose and the
 * handles. A finished change clears its handle, a new change replaces the running one of the same
 * kind, and a deactivated transformer leaves its handle set. Use must bind a target and presets
 * before a change is started, and the constructor does so with defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleTF/SimpleTransformer.h"
#include "tests/Nimbrel/Util/SimpleTF/TransformerFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using simple_tf_test::Exact;
using Velmora::Util::SimpleTF::SimpleTransformer;
using Velmora::Util::SimpleTF::SimpleTransformInfo;

class SimpleTransformerTest : public simple_tf_test::TransformerWorld {
protected:
    SimpleTransformerTest() {
        holder = Make("Parent")->transform();
        // The parent is offset and scaled, so local and world values differ for the child, and
        // mixing up the two spaces would show.
        holder->SetPosition(Vector3(10, 0, 0));
        holder->SetLocalScale(Vector3(2, 2, 2));
        target = Make("Target")->transform();
        child = Make("Child")->transform();
        child->SetParent(holder, false);
        a = Preset("A", Vector3(1, 2, 3), Vector3(0, 90, 0), Vector3(2, 2, 2));
        b = Preset("B", Vector3(-4, 0, 8), Vector3(30, 0, 0), Vector3(0.5f, 1, 1));
        local = Preset("L", Vector3(1, 1, 0), Vector3(0, 0, 45), Vector3(3, 1, 1), holder);
        transformer = Make("Transformer")->AddComponent<SimpleTransformer>();
        Use(target);
    }

    // Binds the target as reference 1 and the presets from 2 on, so three presets become
    // references 2, 3 and 4. An empty list stands for the default presets, which means this helper
    // cannot assign no presets at all.
    void Use(engine::Transform* tf, std::vector<engine::Object*> infos = {}) {
        if (infos.empty()) infos = {a, b, local};
        std::vector<engine::Object*> objects{tf};
        objects.insert(objects.end(), infos.begin(), infos.end());
        Assign(transformer,
               {{"_target", {{"ref", 1}}},
                {"_infos", Refs(2, infos.size())},
                {"_curves", {Linear("linear"), Overshoot("over")}}},
               objects);
    }

    engine::Transform* holder = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* child = nullptr;
    SimpleTransformInfo* a = nullptr;
    SimpleTransformInfo* b = nullptr;
    SimpleTransformInfo* local = nullptr;
    SimpleTransformer* transformer = nullptr;
};

TEST_F(SimpleTransformerTest, EveryChannelReachesItsPresetExactlyAtTheEnd) {
    // The two numbers are the delay and then the duration.
    transformer->ChangePosition("A", "linear", 0, 0.5f);
    transformer->ChangeRotation("A", "linear", 0, 0.4f);
    transformer->ChangeLocalScale("A", "linear", 0, 0.3f);
    EXPECT_TRUE(Exact(target->position(), Vector3::zero())) << "the first value is blend(begin, end, curve(0))";
    // 0.2 s of 0.5 s gives a factor of 0.4, and 0.4 * (1, 2, 3) = (0.4, 0.8, 1.2).
    Tick(10);  // 0.2 s
    EXPECT_EQ(target->position(), Vector3(0.4f, 0.8f, 1.2f)) << "linear, on the way";
    Tick(20);
    EXPECT_TRUE(Exact(target->position(), a->transform()->position()));
    EXPECT_TRUE(Exact(target->rotation(), a->transform()->rotation()));
    EXPECT_TRUE(Exact(target->localScale(), a->transform()->localScale()));
    // A finished change resets its handle, so an empty handle means that the channel is free.
    EXPECT_FALSE(transformer->PositionChange());
    EXPECT_FALSE(transformer->RotationChange());
    EXPECT_FALSE(transformer->ScaleChange());

    Use(child);
    transformer->ChangeLocalPosition("L", "over", 0, 0.4f);
    transformer->ChangeLocalRotation("L", "over", 0, 0.4f);
    // At 0.3 s of 0.4 s the curve reads 1.5. This class has no clamp argument in these calls; the
    // end pose is simply held.
    Tick(15);  // the curve is past 1, but the blend is clamped
    EXPECT_TRUE(Exact(child->localPosition(), local->transform()->localPosition()));
    Tick(10);
    EXPECT_TRUE(Exact(child->localPosition(), local->transform()->localPosition()));
    EXPECT_TRUE(Exact(child->localRotation(), local->transform()->localRotation()));
}

TEST_F(SimpleTransformerTest, ImmediateChangesCopyThePresetAndStopTheirChannel) {
    transformer->ChangePosition("B", "linear", 0, 1.0f);
    Tick(5);
    // Stops the running change toward "B" before writing. Otherwise the frames below would pull
    // the target away from "A" again.
    transformer->ChangePositionImmediate("A");
    EXPECT_FALSE(transformer->PositionChange());
    Tick(5);
    EXPECT_TRUE(Exact(target->position(), a->transform()->position())) << "the animated change was stopped";
    transformer->ChangeRotationImmediate("B");
    transformer->ChangeLocalScaleImmediate("B");
    EXPECT_TRUE(Exact(target->rotation(), b->transform()->rotation()));
    EXPECT_TRUE(Exact(target->localScale(), b->transform()->localScale()));
    Use(child);
    transformer->ChangeLocalPositionImmediate("L");
    transformer->ChangeLocalRotationImmediate("L");
    EXPECT_TRUE(Exact(child->localPosition(), local->transform()->localPosition()));
    EXPECT_TRUE(Exact(child->localRotation(), local->transform()->localRotation()));
}

TEST_F(SimpleTransformerTest, ANewChangeReplacesTheRunningOneFromWhereItIs) {
    transformer->ChangePosition("A", "linear", 0, 1.0f);
    Tick(25);  // half-way
    const Vector3 midway = target->position();
    // The begin pose is the target's current one, not the old change's start, so replacing a
    // change causes no jump.
    transformer->ChangePosition("B", "linear", 0, 1.0f);
    EXPECT_TRUE(Exact(target->position(), midway)) << "begins where the old change left it";
    Tick(60);
    EXPECT_TRUE(Exact(target->position(), b->transform()->position()));
}

TEST_F(SimpleTransformerTest, ChannelsRunSideBySideAndFreeOnlyTheirOwnHandle) {
    // Scale ends after 0.1 s while position runs for 1 s. After 10 frames the scale handle must be
    // empty and the position handle still set, so finishing one channel must not clear the other.
    transformer->ChangeLocalScale("A", "linear", 0, 0.1f);
    transformer->ChangePosition("A", "linear", 0, 1.0f);
    Tick(10);
    EXPECT_FALSE(transformer->ScaleChange());
    ASSERT_TRUE(transformer->PositionChange());
    // Keeps a copy, because the transformer's own handle is about to be replaced by the next
    // change.
    const engine::Coroutine running = transformer->PositionChange();
    transformer->ChangePosition("B", "linear", 0, 0.2f);
    EXPECT_FALSE(running.IsRunning()) << "the later position change stopped the running one";
    Tick(15);
    EXPECT_TRUE(Exact(target->position(), b->transform()->position()));
}

TEST_F(SimpleTransformerTest, TheEndIsReadOnceAndTheDelayWaitsOnTheGameClock) {
    transformer->ChangePosition("A", "linear", 0.2f, 0.2f);
    // The end pose was taken during the call, before the delay had passed, so this move has no
    // effect. SimpleTransformer2 reads its end again on each frame instead.
    a->transform()->SetPosition(Vector3(100, 0, 0));  // moved after the start: not followed
    // 9 frames are 0.18 s, just short of the 0.2 s delay.
    Tick(9);
    EXPECT_TRUE(Exact(target->position(), Vector3::zero())) << "still waiting";
    Tick(30);
    EXPECT_TRUE(Exact(target->position(), Vector3(1, 2, 3)));

    // Zero delay and zero duration finish inside the call and leave no handle behind.
    transformer->ChangeLocalScale("B", "linear", 0, 0);
    EXPECT_TRUE(Exact(target->localScale(), b->transform()->localScale())) << "no duration: at once";
    EXPECT_FALSE(transformer->ScaleChange());
}

TEST_F(SimpleTransformerTest, TheFirstPresetOfAKeyWinsAndDestroyedOnesAreNotFound) {
    SimpleTransformInfo* first = Preset("Twin", Vector3(1, 0, 0));
    SimpleTransformInfo* second = Preset("Twin", Vector3(2, 0, 0));
    Use(target, {first, second});
    EXPECT_EQ(transformer->GetInfo("Twin"), first);
    EXPECT_EQ(transformer->GetInfo("twin"), nullptr) << "keys compare exactly";
    engine::Object::Destroy(first->gameObject());
    Tick();
    // Once the first preset is gone the search goes on to the next live one with the same key, so
    // a duplicate acts as a fallback.
    EXPECT_EQ(transformer->GetInfo("Twin"), second);
    engine::Object::Destroy(second->gameObject());
    Tick();
    transformer->ChangePositionImmediate("Twin");
    EXPECT_TRUE(log().Contains("[SimpleTF.SimpleTransformer.ChangePositionImmediate] 해당 키의 정보를 찾을 수 없습니다. key: Twin"));
}

TEST_F(SimpleTransformerTest, FailedPreconditionsAreReportedAndChangeNothing) {
    // Serves as a control: the first case below asks for a new rotation with a bad key, and the
    // checks must fail before the running one is stopped.
    transformer->ChangeRotation("B", "linear", 0, 1.0f);
    const engine::Coroutine rotating = transformer->RotationChange();
    struct Case {
        std::function<void(SimpleTransformer&)> call;
        std::string message;
    };
    const Case cases[] = {
        {[](SimpleTransformer& t) { t.ChangeRotation("Nope", "linear", 0, 1); },
         "[SimpleTF.SimpleTransformer.ChangeRotation] 해당 키의 정보를 찾을 수 없습니다. key: Nope"},
        {[](SimpleTransformer& t) { t.ChangeLocalScale("A", "", 0, 1); },
         "[SimpleTF.SimpleTransformer.ChangeLocalScale] 해당 키의 커브를 찾을 수 없습니다. key: "},
        {[](SimpleTransformer& t) { t.ChangeLocalRotationImmediate("Z"); },
         "[SimpleTF.SimpleTransformer.ChangeLocalRotationImmediate] 해당 키의 정보를 찾을 수 없습니다. key: Z"},
    };
    for (const Case& c : cases) {
        log().Clear();
        c.call(*transformer);
        ASSERT_EQ(log().lines().size(), 1u) << c.message;
        EXPECT_EQ(log().lines()[0].text, c.message);
    }
    // Handle equality shows that the same coroutine is still in place, not a new one started in
    // its stead.
    EXPECT_EQ(transformer->RotationChange(), rotating) << "the rotation channel is untouched";
    EXPECT_TRUE(rotating.IsRunning());

    Assign(transformer, {{"_target", nullptr}}, {});
    log().Clear();
    transformer->ChangeLocalPosition("A", "linear", 0, 1);
    // Using at() turns a missing log line into an exception instead of an invalid read.
    EXPECT_EQ(log().lines().at(0).text, "[SimpleTF.SimpleTransformer.ChangeLocalPosition] 타겟이 지정되지 않았습니다.");
}

TEST_F(SimpleTransformerTest, ATargetDestroyedMidChangeIsNoLongerWrittenAndFreesItsChannel) {
    transformer->ChangePosition("A", "linear", 0, 1.0f);
    Tick(5);
    engine::Object::Destroy(target->gameObject());
    Tick(2);
    // At 0.14 s of 1 s the duration has not run out, so the empty handle comes from the change
    // noticing the destroyed target.
    EXPECT_FALSE(transformer->PositionChange()) << "the change ran its finish step";
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(SimpleTransformerTest, DeactivatingTheTransformerStopsItsChanges) {
    transformer->ChangePosition("A", "linear", 0, 1.0f);
    Tick(5);
    const Vector3 stoppedAt = target->position();
    const engine::Coroutine handle = transformer->PositionChange();
    transformer->gameObject()->SetActive(false);
    Tick(60);
    EXPECT_TRUE(Exact(target->position(), stoppedAt));
    EXPECT_FALSE(handle.IsRunning());
    // After deactivation a set handle does not mean a running change. Ask the handle's IsRunning
    // for that.
    EXPECT_EQ(transformer->PositionChange(), handle) << "the finish step did not run";
    transformer->gameObject()->SetActive(true);
    transformer->ChangePosition("B", "linear", 0, 0.1f);  // stopping the stopped one again is harmless
    Tick(10);
    EXPECT_TRUE(Exact(target->position(), b->transform()->position()));
}

}  // namespace
