// Trigger contacts as the behaviours hear them: which hook, in which fixed
// step, on which object. One fixed step per frame, so the frame number is the
// step number; an action listed "after N" runs between frame N and N + 1, as a
// script's Update would.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "tests/engine/physics/ContactRig.h"

namespace engine {
namespace {

using physics_test::ContactLog;
using physics_test::ContactRig;

// Layer numbers used by the cases. SetUp names them again for each case, because the reset before
// it clears project layer names.
constexpr int kDitcher = 8;
constexpr int kPlace = 9;
constexpr int kResident = 10;

// Moves its object by a fixed amount every fixed step.
class StepMover : public Behaviour {
public:
    // Added to the world position once per fixed step. A zero step still writes the pose, which
    // PoseSetAgainKeepsStaying relies on.
    Vector3 step;
    void FixedUpdate() override { transform()->SetPosition(transform()->position() + step); }
};

// One row of the table: build sets up the scene, script changes it between frames, and expected
// lists the log lines in order, each as step, hook, hearer and the other collider's object.
struct ContactCase {
    const char* name;
    std::function<void(ContactRig&)> build;
    std::vector<std::pair<int, std::function<void(ContactRig&)>>> script;  // after frame N
    int frames;
    std::vector<std::string> expected;
    // Stay messages repeat in every step of a contact, so they are recorded only for the cases
    // that list them in expected.
    bool stays = false;
};

class ContactTableTest : public testing_support::TestWorld, public ::testing::WithParamInterface<ContactCase> {
protected:
    // Layer names and the collision matrix belong to the process, not to the engine, so an ignored
    // pair set by one case would leak into the next without this reset.
    void SetUp() override {
        Physics::ResetSettings();
        LayerMask::SetLayerName(kDitcher, "Ditcher");
        LayerMask::SetLayerName(kPlace, "Place");
        LayerMask::SetLayerName(kResident, "Resident");
    }
    void TearDown() override { Physics::ResetSettings(); }
};

TEST_P(ContactTableTest, HooksRunInTheExpectedSteps) {
    const ContactCase& c = GetParam();
    auto log = std::make_shared<ContactLog>();
    log->recordStays = c.stays;
    ContactRig rig(log);
    c.build(rig);
    // Frame 0 runs no tick and only gives script entries a chance to act before the first step. An
    // action listed after 2 runs once Tick 2 is done, so a change that needs a step to be noticed
    // shows up in lines starting with 3.
    for (int frame = 0; frame <= c.frames; ++frame) {
        if (frame > 0) Tick();
        for (const auto& [after, action] : c.script) {
            if (after == frame) action(rig);
        }
    }
    EXPECT_EQ(log->Lines(), c.expected);

    // Whatever is still inside exits when everything goes, on both sides.
    for (GameObject* go : engine().objects().All()) {
        // Only roots are destroyed here; children go with their parents.
        if (go->transform()->parent() == nullptr) Object::Destroy(go);
    }
    // Destroy waits for the end of the frame, so the closing exits reach the log during this tick
    // and the alternation check has to come after it.
    Tick();
    std::vector<std::string> open = log->CheckAlternation();
    EXPECT_TRUE(open.empty()) << "no exit after: " << ::testing::PrintToString(open);
}

// T is created first in every case, so its collider has the lower id and its
// side hears each message first.
const ContactCase kCases[] = {
    {"TriggerAndSolidAtRest",
     [](ContactRig& r) {
         // The radii add up to 1.5 and the centres are 1.2 apart, so the pair overlaps from the
         // first step. That step gives enter alone; stay starts with step 2.
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Sphere("S", {1.2f, 0, 0}, 0.5f, false);
     },
     {},
     3,
     {"1 enter T S", "1 enter S T", "2 stay T S", "2 stay S T", "3 stay T S", "3 stay S T"},
     true},
    {"TwoTriggersBothHear",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Sphere("U", {1.2f, 0, 0}, 0.5f, true);
     },
     {},
     2,
     {"1 enter T U", "1 enter U T"}},
    {"SolidsNeverContact",
     [](ContactRig& r) {
         // The spheres overlap deeply, but a pair needs at least one trigger to send these
         // messages.
         r.Sphere("A", {0, 0, 0}, 1.0f, false);
         r.Sphere("B", {0.5f, 0, 0}, 1.0f, false);
     },
     {},
     2,
     {}},
    {"BodyWalksThroughTrigger",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         // Contact needs a centre distance of at most 1.5. The move to -1.2 is carried out in step
         // 3 and enters, the move to 0 stays inside and adds no line, and the move to 3 leaves in
         // step 6.
         r.Sphere("S", {-3, 0, 0}, 0.5f, false)->AddComponent<Rigidbody>()->SetIsKinematic(true);
     },
     {{2, [](ContactRig& r) { r["S"]->GetComponent<Rigidbody>()->MovePosition({-1.2f, 0, 0}); }},
      {4, [](ContactRig& r) { r["S"]->GetComponent<Rigidbody>()->MovePosition({0, 0, 0}); }},
      {5, [](ContactRig& r) { r["S"]->GetComponent<Rigidbody>()->MovePosition({3, 0, 0}); }}},
     7,
     {"3 enter T S", "3 enter S T", "6 exit T S", "6 exit S T"}},
    {"MovingTriggerSweepsRestingSolid",
     // Moves 0.5 per step from its second frame (FixedUpdate starts after Start).
     // Touching (centres 1.0 apart at step 9) still counts as inside.
     [](ContactRig& r) {
         // The position is -3 + 0.5 * (step - 1): -1.0 at step 5, where the surfaces first touch,
         // 1.0 at step 9, and 1.5 at step 10, where the exit comes.
         r.Sphere("M", {-3, 0, 0}, 0.5f, true)->AddComponent<StepMover>()->step = {0.5f, 0, 0};
         r.Sphere("S", {0, 0, 0}, 0.5f, false);
     },
     {},
     11,
     {"5 enter M S", "5 enter S M", "10 exit M S", "10 exit S M"}},
    {"IgnoredLayersNeverMeet",
     [](ContactRig& r) {
         // At distance 1 with a reach of 1.5 the spheres do overlap, so the ignored layer pair is
         // the sole reason for the empty log.
         Physics::IgnoreLayerCollision(kDitcher, kPlace);
         r.Sphere("T", {0, 0, 0}, 1.0f, true, "", kDitcher);
         r.Sphere("S", {1, 0, 0}, 0.5f, false, "", kPlace);
     },
     {},
     2,
     {}},
    {"OtherLayerPairStillMeets",
     [](ContactRig& r) {
         Physics::IgnoreLayerCollision(kDitcher, kPlace);
         r.Sphere("T", {0, 0, 0}, 1.0f, true, "", kDitcher);
         // Same geometry as the case before, but the solid is on a layer that the ignore rule does
         // not name.
         r.Sphere("S", {1, 0, 0}, 0.5f, false, "", kResident);
     },
     {},
     2,
     {"1 enter T S", "1 enter S T"}},
    {"MatrixChangeEndsAndRestoresContact",
     [](ContactRig& r) {
         // Nothing moves in this case. The matrix alone ends the contact in step 3 and restores it
         // in step 5, so resting pairs must be checked against it again. The two calls name the
         // layers in opposite order because the rule is symmetric.
         r.Sphere("T", {0, 0, 0}, 1.0f, true, "", kDitcher);
         r.Sphere("S", {1, 0, 0}, 0.5f, false, "", kPlace);
     },
     {{2, [](ContactRig&) { Physics::IgnoreLayerCollision(kPlace, kDitcher); }},
      {4, [](ContactRig&) { Physics::IgnoreLayerCollision(kDitcher, kPlace, false); }}},
     5,
     {"1 enter T S", "1 enter S T", "3 exit T S", "3 exit S T", "5 enter T S", "5 enter S T"}},
    {"LayerChangeEndsContact",
     [](ContactRig& r) {
         Physics::IgnoreLayerCollision(kDitcher, kPlace);
         r.Sphere("T", {0, 0, 0}, 1.0f, true, "", kDitcher);
         // The pair starts out allowed and becomes ignored when S changes layer; the exit waits
         // for the next step.
         r.Sphere("S", {1, 0, 0}, 0.5f, false, "", kResident);
     },
     {{2, [](ContactRig& r) { r["S"]->SetLayer(kPlace); }}},
     4,
     {"1 enter T S", "1 enter S T", "3 exit T S", "3 exit S T"}},
    {"LayerChangeStartsContact",
     [](ContactRig& r) {
         Physics::IgnoreLayerCollision(kDitcher, kPlace);
         r.Sphere("T", {0, 0, 0}, 1.0f, true, "", kDitcher);
         // The reverse of the case before: an overlap that was filtered out becomes a contact
         // without any movement.
         r.Sphere("S", {1, 0, 0}, 0.5f, false, "", kPlace);
     },
     {{2, [](ContactRig& r) { r["S"]->SetLayer(kResident); }}},
     4,
     {"3 enter T S", "3 enter S T"}},
    {"LargeSensorSeesSmallBodiesComeAndGo",
     // A resting body inside stays inside while another one, still for a while, comes and goes.
     [](ContactRig& r) {
         // T reaches 20.5 including a small sphere's radius. B enters at 10, stays at -19.6
         // although part of it sticks out, and exits at -21. Within one step, enters and exits are
         // logged ahead of the stays of other pairs.
         r.Sphere("T", {0, 0, 0}, 20.0f, true);
         r.Sphere("A", {5, 0, 0}, 0.5f, false);
         r.Sphere("B", {30, 0, 0}, 0.5f, false);
     },
     {{3, [](ContactRig& r) { r["B"]->transform()->SetPosition({10, 0, 0}); }},
      {4, [](ContactRig& r) { r["B"]->transform()->SetPosition({-19.6f, 0, 0}); }},
      {5, [](ContactRig& r) { r["B"]->transform()->SetPosition({-21, 0, 0}); }}},
     6,
     {"1 enter T A", "1 enter A T", "2 stay T A", "2 stay A T", "3 stay T A", "3 stay A T", "4 enter T B",
      "4 enter B T", "4 stay T A", "4 stay A T", "5 stay T A", "5 stay A T", "5 stay T B", "5 stay B T", "6 exit T B",
      "6 exit B T", "6 stay T A", "6 stay A T"},
     true},
    {"PoseSetAgainKeepsStaying",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         // The zero step rewrites the same position in every step, which must not turn the stay
         // into an exit and a new enter.
         r.Sphere("S", {1.2f, 0, 0}, 0.5f, false)->AddComponent<StepMover>()->step = {0, 0, 0};
     },
     {},
     3,
     {"1 enter T S", "1 enter S T", "2 stay T S", "2 stay S T", "3 stay T S", "3 stay S T"},
     true},
    {"ChildColliderTellsItsBody",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         // Body has a rigidbody but no collider. It hears about T because Hand, its child, is the
         // touching collider, while T hears once and is told of Hand.
         r.Object("Body", {1, 0, 0})->AddComponent<Rigidbody>();
         r.Sphere("Hand", {0, 0, 0}, 0.5f, false, "Body");
     },
     {},
     2,
     {"1 enter T Hand", "1 enter Hand T", "1 enter Body T"}},
    {"BodyOwnColliderHearsOnce",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         // Collider and rigidbody sit on the same object, so the message for the collider and the
         // one for its body would reach the same probe; it is sent once.
         r.Sphere("Body", {1, 0, 0}, 0.5f, false)->AddComponent<Rigidbody>();
     },
     {},
     2,
     {"1 enter T Body", "1 enter Body T"}},
    {"NearestBodyWins",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Object("Root", {1, 0, 0})->AddComponent<Rigidbody>();
         // Leaf has two rigidbodies above it. The message goes to Mid, the closer one, and Root
         // hears nothing although its probe is listening.
         r.Object("Mid", {0, 0, 0}, "Root")->AddComponent<Rigidbody>();
         r.Sphere("Leaf", {0, 0, 0}, 0.5f, false, "Mid");
     },
     {},
     2,
     {"1 enter T Leaf", "1 enter Leaf T", "1 enter Mid T"}},
    {"PartsOfOneBodyNeverMeet",
     [](ContactRig& r) {
         r.Object("Body", {0, 0, 0})->AddComponent<Rigidbody>();
         // A is a trigger and overlaps B, yet both belong to the rigidbody on Body, and colliders
         // of one body form no contact.
         r.Sphere("A", {0, 0, 0}, 1.0f, true, "Body");
         r.Sphere("B", {0.5f, 0, 0}, 1.0f, false, "Body");
     },
     {},
     2,
     {}},
    {"RemovedBodyLetsPartsMeet",
     // The body component is freed at the end of frame 3.
     [](ContactRig& r) {
         // Step 3 runs before the component is freed and still treats A and B as one body, so the
         // first step that can pair them is 4.
         r.Object("Body", {0, 0, 0})->AddComponent<Rigidbody>();
         r.Sphere("A", {0, 0, 0}, 1.0f, true, "Body");
         r.Sphere("B", {0.5f, 0, 0}, 1.0f, false, "Body");
     },
     {{2, [](ContactRig& r) { Object::Destroy(r["Body"]->GetComponent<Rigidbody>()); }}},
     4,
     {"4 enter A B", "4 enter B A"}},
    {"DisabledBehaviourStillHears",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
         // Disabling the probe does not silence it: trigger hooks reach disabled behaviours too,
         // so both sides appear in the log.
         r.ProbeOf("S")->SetEnabled(false);
     },
     {},
     2,
     {"1 enter T S", "1 enter S T"}},
    {"DisableSendsExitAtOnce",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         // Turning the collider off sends the exits inside the SetEnabled call, hence 2 and not 3.
         // Turning it on again sends nothing by itself; the enter comes with step 5.
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { r.ColliderOf("S")->SetEnabled(false); }},
      {4, [](ContactRig& r) { r.ColliderOf("S")->SetEnabled(true); }}},
     6,
     {"1 enter T S", "1 enter S T", "2 exit T S", "2 exit S T", "5 enter T S", "5 enter S T"}},
    {"ReenabledBetweenStepsEntersAgain",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
     },
     {{2,
       [](ContactRig& r) {
           // The exit goes out here, before the collider is enabled again, so the pair counts as
           // new in step 3. Without that, the two calls would cancel out unnoticed.
           r.ColliderOf("T")->SetEnabled(false);
           r.ColliderOf("T")->SetEnabled(true);
       }}},
     3,
     {"1 enter T S", "1 enter S T", "2 exit T S", "2 exit S T", "3 enter T S", "3 enter S T"}},
    {"DeactivateSendsExitAtOnce",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         // Switching the object off ends contacts at once, just as disabling its collider does.
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { r["S"]->SetActive(false); }}, {4, [](ContactRig& r) { r["S"]->SetActive(true); }}},
     6,
     {"1 enter T S", "1 enter S T", "2 exit T S", "2 exit S T", "5 enter T S", "5 enter S T"}},
    {"DeactivatedBodyTakesItsChildCollider",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Object("Body", {1, 0, 0})->AddComponent<Rigidbody>();
         // Deactivating Body also makes Hand inactive. All three that heard the enter hear the
         // exit in the same call, including the body that is being switched off.
         r.Sphere("Hand", {0, 0, 0}, 0.5f, false, "Body");
     },
     {{2, [](ContactRig& r) { r["Body"]->SetActive(false); }}},
     3,
     {"1 enter T Hand", "1 enter Hand T", "1 enter Body T", "2 exit T Hand", "2 exit Hand T", "2 exit Body T"}},
    {"DestroyedObjectExitsWhenFreed",
     // Destroy takes effect at the end of the frame; the dying side still hears.
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { Object::Destroy(r["S"]); }}},
     4,
     {"1 enter T S", "1 enter S T", "3 exit T S", "3 exit S T"}},
    {"DestroyedColliderExitsWhenFreed",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         // Only the collider goes; S and its probe live on and hear the exit when the collider is
         // freed at the end of frame 3.
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { Object::Destroy(r.ColliderOf("S")); }}},
     4,
     {"1 enter T S", "1 enter S T", "3 exit T S", "3 exit S T"}},
    {"DestroyedTriggerExits",
     [](ContactRig& r) {
         // The trigger itself is destroyed here, and the order of the lines stays the same: T's
         // side still hears first.
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { Object::Destroy(r["T"]); }}},
     4,
     {"1 enter T S", "1 enter S T", "3 exit T S", "3 exit S T"}},
    {"TriggerFlagClearedEndsContact",
     [](ContactRig& r) {
         // With the flag cleared both colliders are solid and the pair no longer qualifies. Unlike
         // disabling, this is noticed at the next step, so the exit is stamped 3.
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { r.ColliderOf("T")->SetIsTrigger(false); }}},
     4,
     {"1 enter T S", "1 enter S T", "3 exit T S", "3 exit S T"}},
    {"ShrunkTriggerReleases",
     [](ContactRig& r) {
         // Shrinking T brings the reach down to 0.1 + 0.5 = 0.6, less than the distance of 1, so
         // the resting pair separates in step 3.
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         r.Sphere("S", {1, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { static_cast<SphereCollider*>(r.ColliderOf("T"))->SetRadius(0.1f); }}},
     4,
     {"1 enter T S", "1 enter S T", "3 exit T S", "3 exit S T"}},
    {"ScaledParentGrowsTrigger",
     [](ContactRig& r) {
         r.Object("P", {0, 0, 0});
         // T reaches 1.0 + 0.5 = 1.5, short of S at 2.2. Doubling the parent's scale makes it 2.0
         // + 0.5 = 2.5, so a change on the parent alone has to refresh the child's shape.
         r.Sphere("T", {0, 0, 0}, 1.0f, true, "P");
         r.Sphere("S", {2.2f, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { r["P"]->transform()->SetLocalScale({2, 2, 2}); }}},
     4,
     {"3 enter T S", "3 enter S T"}},
    {"TeleportThroughTriggerMeetsNothing",
     [](ContactRig& r) {
         r.Sphere("T", {0, 0, 0}, 1.0f, true);
         // Overlaps are tested at the poses found in a step, not along the way between them. S is
         // 5 away from T both before and after the jump.
         r.Sphere("S", {-5, 0, 0}, 0.5f, false);
     },
     {{2, [](ContactRig& r) { r["S"]->transform()->SetPosition({5, 0, 0}); }}},
     4,
     {}},
};

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ContactTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
