/*
 * Checks the shortcut calls that animate positions, rotations, scales and colours, by running
 * frames of 0.25 s and reading the target after each step. A call fixes its start and end values
 * at once, and later frames write the blend between them to the target. Tween forms run once and
 * may report their key to a callback, while Loop forms repeat until their target is gone. Short
 * forms take a flag and a duration and follow game time; full forms take a parameter block that
 * picks the clock. The last test checks that an absent object is refused before any update service
 * exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Nimbrel/Util/Animation/TweenUtil.h"
#include "Nimbrel/Util/UpdateService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Velmora::Util::TweenUtil;
using Params = TweenUtil::Params;
using TimeType = TweenUtil::TimeType;
using Token = TweenUtil::Token;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Frame time 0.25 s: one second is four frames.
class TweenShortcutsTest : public testing_support::TestWorld {
protected:
    TweenShortcutsTest() : TestWorld(0.25) {}

    // Sets the world position. The object has no parent yet, so a test that needs one attaches it
    // afterwards.
    Transform* At(const Vector3& position, const char* name = "Target") {
        Transform* t = Make(name)->transform();
        t->SetPosition(position);
        return t;
    }
    // Records the keys in the order the callbacks run, so a test can check both how often a tween
    // finished and which one it was.
    TweenUtil::DoneCallback Done() {
        return [this](int key) { done.push_back(key); };
    }
    static Params Args(TimeType type, double secDuration) {
        Params p(type);
        p.secDuration = secDuration;
        return p;
    }

    std::vector<int> done;
};

TEST_F(TweenShortcutsTest, PositionTowardAComponentTakesWhereItWasAtTheCall) {
    Transform* mover = At({0, 0, 0}, "Mover");
    Transform* goal = At({4, 0, 0}, "Goal");
    const Token token = TweenUtil::TweenPosition(mover, goal, false, 1.0, Done());
    goal->SetPosition({100, 0, 0});
    Tick(2);
    // Half of the way from 0 to 4. Had the goal been followed after it moved, x would be near 50.
    ExpectNear(mover->position(), {2, 0, 0});
    Tick(2);
    EXPECT_EQ(mover->position(), Vector3(4, 0, 0));
    EXPECT_EQ(done, (std::vector<int>{token.Value()}));
}

TEST_F(TweenShortcutsTest, WorldAndLocalFormsWriteTheirOwnSpace) {
    Transform* parent = At({10, 0, 0}, "Parent");
    Transform* child = At({10, 0, 0}, "Child");
    // The child keeps its world position when attached, so its local position becomes (0, 0, 0),
    // and world x = 12 below means local x = 2.
    child->SetParent(parent);
    TweenUtil::TweenPosition(child, Vector3(12, 0, 0), false, 1.0);
    Tick(4);
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->localPosition(), {2, 0, 0});

    TweenUtil::TweenLocalPosition(child, Vector3(0, 3, 0), false, 1.0);  // from the current local position
    Tick(2);
    // Halfway from (2, 0, 0), where the world tween left it, to (0, 3, 0).
    ExpectNear(child->localPosition(), {1, 1.5f, 0});
    Tick(2);
    ExpectNear(child->position(), {10, 3, 0});

    TweenUtil::TweenLocalPosition(child, Vector3(0, 0, 0), Vector3(0, 0, 8), false, 1.0);
    ExpectNear(child->localPosition(), {0, 0, 0});  // the start state is written at once
    // Both tweens write the same position in each frame. The newer one writes last, so the world
    // position is a quarter of the way to x = 4, with no trace of the local move along z.
    TweenUtil::TweenPosition(child, Vector3(0, 0, 0), Vector3(4, 0, 0), false, 1.0);  // newer: wins
    Tick();
    ExpectNear(child->position(), {1, 0, 0});
}

TEST_F(TweenShortcutsTest, EulerFormTurnsAFullCircleAndTheIdentityQuaternionDoesNotTurn) {
    Transform* spinner = At({0, 0, 0});
    // Angles are blended as numbers, so 0 to 360 passes through 180. As quaternions both ends are
    // the same rotation, which is why the identity form below stays still.
    TweenUtil::TweenRotation(spinner, Vector3(0, 360, 0), false, 1.0, Done());
    Tick(2);
    EXPECT_NEAR(Quaternion::Angle(spinner->rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
    Tick(2);
    EXPECT_NEAR(Quaternion::Angle(spinner->rotation(), Quaternion::identity()), 0.0f, 0.05f);
    EXPECT_EQ(done.size(), 1u);

    Transform* still = At({0, 0, 0}, "Still");
    std::vector<float> angles;
    TweenUtil::TweenRotation(still, Quaternion::identity(), false, 1.0);
    for (int i = 0; i < 4; ++i) {
        Tick();
        angles.push_back(Quaternion::Angle(still->rotation(), Quaternion::identity()));
    }
    EXPECT_EQ(angles, (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(TweenShortcutsTest, RotationFormsStartFromTheCurrentAnglesOrTheGivenOnes) {
    Transform* parent = At({0, 0, 0}, "Parent");
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    Transform* child = At({0, 0, 0}, "Child");
    // Attached without keeping the world pose, so the child's local angles count from the parent's
    // 90 degrees.
    child->SetParent(parent, false);
    child->SetLocalRotation(Quaternion::Euler(0, 30, 0));

    TweenUtil::TweenLocalRotation(child, Vector3(0, 60, 0), false, 1.0);  // from the local 30
    Tick(2);
    // Halfway from 30 to 60 is 45 locally, and the parent's 90 makes it 135 in the world.
    EXPECT_NEAR(child->localEulerAngles().y, 45.0f, 0.01f);
    EXPECT_NEAR(child->eulerAngles().y, 135.0f, 0.01f);
    Tick(2);

    TweenUtil::TweenRotation(child, Vector3(0, 0, 0), Vector3(0, 0, 90), false, 1.0);
    Tick(4);
    // The world form reaches its given end whatever the parent's rotation is.
    EXPECT_NEAR(Quaternion::Angle(child->rotation(), Quaternion::Euler(0, 0, 90)), 0.0f, 0.05f);

    TweenUtil::TweenLocalRotation(child, Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 50, 0), false, 1.0);
    Tick(2);
    // Halfway between the given 10 and 50; the rotation left by the tween before plays no part.
    EXPECT_NEAR(child->localEulerAngles().y, 30.0f, 0.01f);
}

TEST_F(TweenShortcutsTest, LookAtFacesThePointAsItWasAtTheCall) {
    Transform* looker = At({0, 0, 0}, "Looker");
    Transform* target = At({5, 0, 0}, "Point");
    TweenUtil::TweenLookAt(looker, target, false, 1.0);
    target->SetPosition({0, 0, -5});
    Tick(4);
    // The point was at +x when the call was made. Following it to its new place would give (0, 0,
    // -1).
    ExpectNear(looker->forward(), {1, 0, 0});

    TweenUtil::TweenLookAt(looker, Vector3(0, 0, 9), false, 1.0);
    Tick(4);
    ExpectNear(looker->forward(), {0, 0, 1});

    Transform* parent = At({0, 0, 0}, "Parent");
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    Transform* child = At({0, 0, 0}, "Child");
    child->SetParent(parent, false);
    // The parent's quarter turn about y takes local -x to world +z, so the two checks below see
    // the same direction in different spaces.
    TweenUtil::TweenLocalLookAt(child, Vector3(-1, 0, 0), false, 1.0);  // in the parent's space
    Tick(4);
    ExpectNear(child->localRotation() * Vector3::forward(), {-1, 0, 0});
    ExpectNear(child->forward(), {0, 0, 1});
}

TEST_F(TweenShortcutsTest, LoopScaleYoyoPulsesAndEndsQuietlyWithItsTarget) {
    engine::GameObject* go = Make("Pulse");
    // In yoyo mode the duration covers the way there and back. One second is four frames, so 1 to
    // 3 takes two frames in steps of 1, and the way back takes two more.
    const Token token = TweenUtil::LoopScale(go->transform(), Vector3(1, 1, 1), Vector3(3, 3, 3), true, 1.0);
    std::vector<float> sizes{go->transform()->localScale().x};
    for (int i = 0; i < 8; ++i) {
        Tick();
        sizes.push_back(go->transform()->localScale().x);
    }
    EXPECT_EQ(sizes, (std::vector<float>{1, 2, 3, 2, 1, 2, 3, 2, 1}));
    // A destroyed target must end the loop by itself: two frames later the token is no longer
    // valid and nothing has been logged.
    engine::Object::Destroy(go);
    Tick(2);
    EXPECT_FALSE(token.IsValid());
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(TweenShortcutsTest, QuickFormsRunOnGameTimeAndFullFormsOnTheCallersClock) {
    Transform* quick = At({0, 0, 0}, "Quick");
    Transform* full = At({0, 0, 0}, "Full");
    // With game time stopped, only a tween on the unscaled clock can move.
    engine::Time::SetTimeScale(0.0f);
    TweenUtil::LoopLocalPosition(quick, Vector3(4, 0, 0), false, 1.0);
    TweenUtil::LoopLocalPosition(full, Vector3(4, 0, 0), Args(TimeType::Unscale, 1.0));
    Tick();
    EXPECT_EQ(quick->localPosition(), Vector3(0, 0, 0));
    // One unscaled frame is a quarter of the second, so x is 4 * 0.25 = 1.
    EXPECT_EQ(full->localPosition(), Vector3(1, 0, 0));

    Params yoyo = Args(TimeType::Unscale, 1.0);
    yoyo.isYoyo = true;
    TweenUtil::TweenScale(full, Vector3(5, 5, 5), yoyo, Done());
    Tick(2);
    EXPECT_EQ(full->localScale(), Vector3(5, 5, 5));
    Tick(2);
    EXPECT_EQ(full->localScale(), Vector3(1, 1, 1));  // a yoyo one-shot ends on its start
    // The callback runs once for the whole trip, not again at the turning point.
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(TweenShortcutsTest, ColoursOfMaterialsSpritesAndGraphics) {
    // The colour blend includes alpha. This material begins opaque and stays so, while the sprite
    // begins at alpha 0 and has 0.5 halfway.
    auto material = engine::Material::Create(Color::black());
    auto* sprite = Make("Sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->SetColor(Color(0, 0, 0, 0));
    auto* image = Make("Image")->AddComponent<engine::Image>();
    image->SetColor(Color(1, 1, 1, 1));

    TweenUtil::TweenColor(material, Color(1, 0, 0, 1), false, 1.0);
    TweenUtil::TweenColor(sprite, Color(0, 1, 0, 1), false, 1.0);
    TweenUtil::LoopColor(image, Color(1, 1, 1, 1), Color(0, 0, 0, 0), false, 1.0);
    Tick(2);
    EXPECT_EQ(material->color(), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(sprite->color(), Color(0, 0.5f, 0, 0.5f));
    EXPECT_EQ(image->color(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    Tick(2);
    EXPECT_EQ(material->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(sprite->color(), Color(0, 1, 0, 1));
    // At exactly one duration the loop is back at its start, so the end colour isn't seen on this
    // frame.
    EXPECT_EQ(image->color(), Color(1, 1, 1, 1));  // the loop wrapped
}

struct NullCase {
    const char* name;
    std::function<void(engine::Component* some, engine::Component* none)> call;
    const char* message;
};

TEST_F(TweenShortcutsTest, AbsentTargetsRaiseBeforeAnythingIsRegistered) {
    const Vector3 v(1, 2, 3);
    const Quaternion q = Quaternion::identity();
    const Params args = Args(TimeType::Scale, 1.0);
    using C = engine::Component*;
    // In the messages "to" is the first argument, the object that is animated, and "form" is the
    // second, the component that supplies the goal. With both absent, "to" is reported, so it is
    // checked first. The casts on the null pointers choose the sprite or graphic overload, which a
    // bare nullptr could not.
    const std::vector<NullCase> cases = {
        {"TweenPosition to", [&](C s, C n) { TweenUtil::TweenPosition(n, s, false, 1.0); }, "TweenUtil : to is null"},
        {"TweenPosition both", [&](C, C n) { TweenUtil::TweenPosition(n, n, args); }, "TweenUtil : to is null"},
        {"TweenPosition from", [&](C s, C n) { TweenUtil::TweenPosition(s, n, false, 1.0); },
         "TweenUtil : form is null"},
        {"LoopPosition from", [&](C s, C n) { TweenUtil::LoopPosition(s, n, args); }, "TweenUtil : form is null"},
        {"LoopPosition end", [&](C, C n) { TweenUtil::LoopPosition(n, v, v, args); }, "TweenUtil : to is null"},
        {"TweenLocalPosition", [&](C, C n) { TweenUtil::TweenLocalPosition(n, v, false, 1.0); },
         "TweenUtil : to is null"},
        {"TweenLookAt from", [&](C s, C n) { TweenUtil::TweenLookAt(s, n, args); }, "TweenUtil : form is null"},
        {"LoopLookAt point", [&](C, C n) { TweenUtil::LoopLookAt(n, v, false, 1.0); }, "TweenUtil : to is null"},
        {"TweenLocalLookAt", [&](C, C n) { TweenUtil::TweenLocalLookAt(n, v, args); }, "TweenUtil : to is null"},
        {"TweenRotation", [&](C, C n) { TweenUtil::TweenRotation(n, q, q, false, 1.0); }, "TweenUtil : to is null"},
        {"LoopLocalRotation", [&](C, C n) { TweenUtil::LoopLocalRotation(n, v, args); }, "TweenUtil : to is null"},
        {"TweenScale", [&](C, C n) { TweenUtil::TweenScale(n, v, false, 1.0); }, "TweenUtil : to is null"},
        {"TweenColor material",
         [&](C, C) { TweenUtil::TweenColor(std::shared_ptr<engine::Material>(), Color::red(), false, 1.0); },
         "TweenUtil : to is null"},
        {"LoopColor sprite",
         [&](C, C) { TweenUtil::LoopColor(static_cast<engine::SpriteRenderer*>(nullptr), Color::red(), args); },
         "TweenUtil : to is null"},
        {"TweenColor graphic",
         [&](C, C) { TweenUtil::TweenColor(static_cast<engine::Graphic*>(nullptr), Color::red(), Color::red(), args); },
         "TweenUtil : to is null"},
    };
    engine::Component* some = Make("Some")->transform();
    for (const NullCase& c : cases) {
        // This text stays if the call doesn't throw, so the comparison fails and names the case.
        // Another type of exception would leave the test.
        std::string message = "no error";
        try {
            c.call(some, nullptr);
        } catch (const std::invalid_argument& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.name;
    }
    // No refused call may have created the service that drives the tweens, so this test must not
    // start a valid one before this point.
    EXPECT_EQ(Velmora::Util::UpdateService::Instance(), nullptr);
}

}  // namespace
