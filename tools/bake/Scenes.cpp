// The game's scenes: boot, title and three stage towns, the build list and
// the navigator unit templates, built with the real components and written
// out as documents.

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/IngameView.h"
#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView.h"
#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/FakePlayer/PlaceDetector.h"
#include "Scripts/Guide.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/PlayButton.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/ProjectSettings.h"
#include "Scripts/Resident/DitcherDetector.h"
#include "Scripts/Resident/Resident.h"
#include "Scripts/SceneChanger.h"
#include "Scripts/Stage.h"
#include "Scripts/StageTxt.h"
#include "Scripts/Tracker.h"
#include "Scripts/WayPointManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshClamp.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "ostrel/Navigator/NavigatorUnit_FakePlayer.h"
#include "ostrel/Navigator/NavigatorView.h"
#include "ostrel/Navigator/WorldArrow.h"
#include "ostrel/RotateFixer.h"
#include "tools/bake/Bake.h"
#include "tools/bake/SceneKit.h"

using namespace engine;

namespace bake {

namespace {

constexpr int RESIDENT_LAYER = ProjectSettings::RESIDENT_LAYER;
constexpr int SENSOR_LAYER = ProjectSettings::SENSOR_LAYER;
constexpr int PLACE_LAYER = ProjectSettings::PLACE_LAYER;
constexpr int PLACE_SENSOR_LAYER = ProjectSettings::PLACE_SENSOR_LAYER;
// Used for the navigation boxes of a house; the visible walls are one solid cube.
constexpr float WALL_THICKNESS = 0.3f;
constexpr float WALL_HEIGHT = 3.2f;
constexpr float ROOF_HEIGHT = 2.6f;
// The gap left in the front obstacle. The visible doorway and door panel are 0.3 narrower, 2.1.
constexpr float DOOR_WIDTH = 2.4f;

// Colours of the town.
const Color SKY(0.58f, 0.82f, 0.97f);
const Color WHITE(1, 1, 1);
const Color INK(0.13f, 0.14f, 0.2f);
const Color GOLD(1.0f, 0.82f, 0.22f);
const Color ORANGE(1.0f, 0.55f, 0.16f);
const Color SHADE(0.08f, 0.1f, 0.18f, 0.62f);

struct HouseStyle {
    Color walls, roof, door;
};
// House picks a row by index % 5 and names its materials by the same remainder, so the sixth house
// reuses Walls0, Roof0 and Door0 from the first. A new row needs every % 5 in House changed with
// it. BuildTitle paints row 0 under the same names, which works because it takes the colours from
// here too.
const HouseStyle STYLES[] = {
    {{0.99f, 0.89f, 0.73f}, {0.86f, 0.33f, 0.30f}, {0.45f, 0.28f, 0.18f}},
    {{0.78f, 0.91f, 0.98f}, {0.26f, 0.45f, 0.72f}, {0.95f, 0.95f, 0.95f}},
    {{0.86f, 0.96f, 0.80f}, {0.36f, 0.62f, 0.33f}, {0.88f, 0.42f, 0.28f}},
    {{1.00f, 0.82f, 0.86f}, {0.62f, 0.34f, 0.62f}, {0.30f, 0.30f, 0.44f}},
    {{0.98f, 0.95f, 0.70f}, {0.93f, 0.56f, 0.20f}, {0.22f, 0.48f, 0.60f}},
};

// One house as it is before its yaw is applied: width runs along local x, depth along local z.
struct HouseSpec {
    Vector3 center;
    float yaw;  // 0: the door faces -z
    // House places residents from x = -1.8 in steps of 1.8, so three fill the row at -1.8, 0 and
    // 1.8. A fourth would stand at 3.6, right against the side wall of an 8 wide house.
    int residents;
    float width = 8.0f;
    float depth = 8.0f;
};

// Size is the full extent, not half of it: a center of 11 and a size of 7 cover 7.5 to 14.5.
struct Box {
    Vector3 center, size;
};

// The plan of a town, plain data that BuildStage turns into objects. The order of the lists
// matters: a house's index decides its number and colours, a bot's its name, shirt and facing, a
// bush's its turn and a tree's its size.
struct TownSpec {
    // Names the output file and is also appended to the grass and street material names, so towns
    // can differ in these colours without Paint refusing the name.
    std::string scene;
    // Side length of the square ground, which is centred on the origin: 84 reaches from -42 to 42.
    float ground = 90.0f;
    Color grass;
    Color street;
    std::vector<Box> streets;
    std::vector<HouseSpec> houses;
    std::vector<Vector3> bushes;
    std::vector<Vector3> trees;
    std::vector<Vector3> wayPoints;
    Vector3 player;
    float playerYaw = 0.0f;
    // At most four, since Bot indexes its colour tables directly and navigator units are baked for
    // 1 to 4.
    std::vector<Vector3> bots;
    // Handed to the camera's Tracker. The towns below leave it and playerYaw at 0.
    float azimuth = 0.0f;
};

// The particle effects; fields as the particle system lists them.
json Curve(float value) { return {{"mode", "Constant"}, {"constant", value}}; }
json Curve(float min, float max) { return {{"mode", "TwoConstants"}, {"constantMin", min}, {"constantMax", max}}; }
json Colors(const Color& a, const Color& b) { return {{"mode", "TwoColors"}, {"colorMin", C(a)}, {"colorMax", C(b)}}; }

// Main, emission and shape reach the component in a single Set, so a field the reader rejects in
// one of them stops the bake with the effect's name. Automatic seeding is off for every effect
// built here.
ParticleSystem* Particles(const std::string& name, GameObject* parent, const Vector3& at, const json& main,
                          const json& emission, const json& shape) {
    GameObject* go = Obj(name, parent, at);
    return Add<ParticleSystem>(go, {{"main", main}, {"emission", emission}, {"shape", shape}, {"useAutoRandomSeed", false}});
}

// Loops once started, but doesn't start by itself, as playOnAwake is off. At 14 stars a second
// living up to 0.9 seconds, about 13 exist at once, well under the limit of 40. Local space
// carries the stars along with the figure, and the negative gravity lets them drift upwards.
ParticleSystem* StunStars(GameObject* parent) {
    return Particles("StunStars", parent, {0, 2.3f, 0},
                     {{"duration", 1.0f},
                      {"loop", true},
                      {"startLifetime", Curve(0.6f, 0.9f)},
                      {"startSpeed", Curve(0.6f, 1.2f)},
                      {"startSize", Curve(0.22f, 0.34f)},
                      {"startColor", Colors(GOLD, WHITE)},
                      {"gravityModifier", -0.1f},
                      {"simulationSpace", "Local"},
                      {"playOnAwake", false},
                      {"maxParticles", 40}},
                     {{"enabled", true}, {"rateOverTime", Curve(14.0f)}},
                     {{"enabled", true}, {"shapeType", "Circle"}, {"radius", 0.5f}});
}

// A single burst: the steady rate is 0 and 24 sparks leave at time 0. World space leaves them
// where they were released, and the limit of 60 has room for a second burst while the first is
// still alive.
ParticleSystem* Sparkles(GameObject* parent, const Vector3& at) {
    return Particles("BellSparkles", parent, at,
                     {{"duration", 0.6f},
                      {"loop", false},
                      {"startLifetime", Curve(0.5f, 0.9f)},
                      {"startSpeed", Curve(2.0f, 4.0f)},
                      {"startSize", Curve(0.18f, 0.36f)},
                      {"startColor", Colors(GOLD, Color(1.0f, 1.0f, 0.75f))},
                      {"gravityModifier", 0.4f},
                      {"simulationSpace", "World"},
                      {"playOnAwake", false},
                      {"maxParticles", 60}},
                     {{"enabled", true},
                      {"rateOverTime", Curve(0.0f)},
                      {"bursts", json::array({{{"time", 0.0f}, {"count", Curve(24.0f)}}})}},
                     {{"enabled", true}, {"shapeType", "Sphere"}, {"radius", 0.3f}});
}

// Works like StunStars, at 12 a second for at most 0.7 seconds, so about 8 particles are alive at
// once. No gravityModifier is given, so the particle system's default applies.
ParticleSystem* Angry(GameObject* parent) {
    return Particles("Angry", parent, {0, 2.4f, 0},
                     {{"duration", 1.0f},
                      {"loop", true},
                      {"startLifetime", Curve(0.4f, 0.7f)},
                      {"startSpeed", Curve(1.0f, 2.0f)},
                      {"startSize", Curve(0.2f, 0.35f)},
                      {"startColor", Colors(Color(1.0f, 0.2f, 0.15f), Color(1.0f, 0.5f, 0.2f))},
                      {"simulationSpace", "Local"},
                      {"playOnAwake", false},
                      {"maxParticles", 30}},
                     {{"enabled", true}, {"rateOverTime", Curve(12.0f)}},
                     {{"enabled", true}, {"shapeType", "Hemisphere"}, {"radius", 0.3f}});
}

// Makes two roots, the camera and the sun, and returns the camera so that callers can add to it or
// move it: BuildStage puts the Tracker on it and BuildTitle gives it another pose.
GameObject* Camera3D() {
    GameObject* cameraGo;
    cameraGo = Obj("Main Camera", nullptr, {0, 14, -14}, {40, 0, 0});
    cameraGo->SetTag("MainCamera");
    Add<Camera>(cameraGo, {{"fieldOfView", 50.0f},
                           {"nearClipPlane", 0.3f},
                           {"farClipPlane", 400.0f},
                           {"clearFlags", "SolidColor"},
                           {"backgroundColor", C(SKY)}});
    GameObject* sun = Obj("Sun", nullptr, {0, 20, 0}, {52, -32, 0});
    Add<Light>(sun, {{"type", "Directional"}, {"color", C(Color(1.0f, 0.97f, 0.9f))}, {"intensity", 1.0f}});
    return cameraGo;
}

// Center and size are local to the object, so a house's boxes turn with its yaw. Each call adds
// another component, which lets one object carry several boxes: a house has five obstacles and one
// area volume.
NavMeshSource* NavBox(GameObject* go, const char* kind, const Vector3& center, const Vector3& size,
                      const char* area = "Walkable") {
    return Add<NavMeshSource>(go, {{"kind", kind}, {"center", V(center)}, {"size", V(size)}, {"area", area}});
}

// ---------------------------------------------------------------- characters

// The figure's visual root "Body": legs, torso, head, with colours for shirt,
// trousers and hair or hat.
GameObject* Figure(GameObject* root, const std::string& tag, const Color& shirt, const Color& legs, const Color& top,
                   bool resident) {
    // Parts hang under Body and not directly under the root, so the figure can be moved as a whole
    // against its colliders and label pivot.
    GameObject* body = Obj("Body", root);
    const std::string skin = Paint("Skin", Color(1.0f, 0.84f, 0.68f));
    // The tag separates one kind of figure's materials from another's. Calls with the same tag
    // must pass the same colours or Paint throws, so the title's prankster repeats the three
    // colours of the stage player.
    const std::string shirtM = Paint(tag + "Shirt", shirt);
    const std::string legsM = Paint(tag + "Legs", legs);
    const std::string topM = Paint(tag + "Top", top);
    const std::string eye = Paint("Eye", INK);
    Shape("LegL", body, "Capsule", legsM, {-0.17f, 0.38f, 0}, {0.26f, 0.38f, 0.26f});
    // The right leg hangs from a hip at 0.75 with its capsule 0.37 lower, so it rests at 0.38 like
    // the left one but swings around the hip when LegR is turned.
    GameObject* legR = Obj("LegR", body, {0.17f, 0.75f, 0});
    Shape("Leg", legR, "Capsule", legsM, {0, -0.37f, 0}, {0.26f, 0.38f, 0.26f});
    Shape("Torso", body, "Capsule", shirtM, {0, 1.05f, 0}, {0.62f, 0.42f, 0.5f});
    Shape("Head", body, "Sphere", skin, {0, 1.68f, 0}, {0.56f, 0.56f, 0.56f});
    Shape("EyeL", body, "Sphere", eye, {-0.1f, 1.72f, 0.25f}, {0.08f, 0.1f, 0.06f});
    Shape("EyeR", body, "Sphere", eye, {0.1f, 1.72f, 0.25f}, {0.08f, 0.1f, 0.06f});
    if (resident) {
        // Night cap and a round belly: residents come out in their pyjamas.
        Shape("Cap", body, "Cone", topM, {0, 1.86f, -0.04f}, {0.5f, 0.5f, 0.5f}, {-18, 0, 0});
        Shape("Pompom", body, "Sphere", Paint("Pompom", WHITE), {0, 2.3f, -0.2f}, {0.14f, 0.14f, 0.14f});
        Shape("Belly", body, "Sphere", shirtM, {0, 0.98f, 0.1f}, {0.66f, 0.62f, 0.6f});
    } else {
        Shape("Hair", body, "Sphere", topM, {0, 1.8f, -0.05f}, {0.58f, 0.36f, 0.58f});
        Shape("Visor", body, "Cube", topM, {0, 1.84f, 0.24f}, {0.42f, 0.05f, 0.26f});
        Shape("ArmL", body, "Capsule", shirtM, {-0.4f, 1.02f, 0}, {0.18f, 0.3f, 0.18f}, {0, 0, -14});
        Shape("ArmR", body, "Capsule", shirtM, {0.4f, 1.02f, 0}, {0.18f, 0.3f, 0.18f}, {0, 0, 14});
    }
    return body;
}

// A trigger reports overlap without blocking movement, so what stops walkers has to come from
// NavBox instead.
SphereCollider* Trigger(GameObject* go, float radius, const Vector3& center = {}) {
    return Add<SphereCollider>(go, {{"radius", radius}, {"isTrigger", true}, {"center", V(center)}});
}

// A floating name or score label in the interface canvas, placed each frame over its figure.
GameObject* FloatingLabel(GameObject* canvas, const std::string& name, bool withFlag, TextLabel*& nameLabel,
                          TextLabel*& scoreLabel, Image*& flag) {
    // Parked at y = -2000, far below the 1280 high reference canvas, so that a label not yet
    // placed stays out of sight.
    GameObject* root = Ui(name, canvas, Centered({0, -2000}, {220, 64}));
    // These two outputs stay null for the label without a flag; scoreLabel is set on both paths.
    nameLabel = nullptr;
    flag = nullptr;
    if (withFlag) {
        Panel("Plate", root, Centered({0, 14}, {210, 36}), SHADE, "UI/Pill");
        flag = Add<Image>(Ui("Flag", root, Centered({-82, 14}, {36, 24})), {{"raycastTarget", false}});
        nameLabel = Label("Name", root, Centered({18, 14}, {160, 34}), "", 20, WHITE, "MiddleCenter", true)
                        ->GetComponent<TextLabel>();
        scoreLabel = Label("Score", root, Centered({0, -16}, {160, 30}), "0", 26, GOLD)->GetComponent<TextLabel>();
    } else {
        Panel("Plate", root, Centered({0, 0}, {120, 48}), Color(1.0f, 0.55f, 0.16f, 0.92f), "UI/Pill");
        scoreLabel = Label("Score", root, Centered({0, 0}, {120, 46}), "0", 32, WHITE)->GetComponent<TextLabel>();
    }
    return root;
}

// Assembles the player at the root of the scene while its score label lives in the HUD canvas,
// which must therefore exist first. The two are tied together by _rtf, the label's rectangle, and
// _pivot, the point 2.4 above the feet. The parts are created before the final Add because their
// references are resolved at that moment.
GameObject* Player(const TownSpec& town, GameObject* hud) {
    GameObject* go = Obj("Player", nullptr, town.player, {0, town.playerYaw, 0});
    Figure(go, "Player", Color(1.0f, 0.42f, 0.16f), Color(0.2f, 0.3f, 0.55f), Color(1.0f, 0.85f, 0.2f), false);
    Shape("Ring", go, "Cylinder", Paint("PlayerRing", Color(1.0f, 0.6f, 0.2f, 1.0f), true), {0, 0.02f, 0},
          {1.3f, 0.01f, 1.3f});
    auto* col = Trigger(go, 0.5f, {0, 0.5f, 0});
    // Walls, fences and trees stop the player as they stop the agents.
    Add<NavMeshClamp>(go, {{"areaMask", NavMesh::AllAreas & ~Resident::BuildingAreaMask()}});
    auto* anim = Add<Animator>(go, {{"controller", "Animators/Prankster"}});
    GameObject* pivot = Obj("LabelPivot", go, {0, 2.4f, 0});
    auto* stun = StunStars(go);
    auto* audio = Add<AudioSource>(go, {{"clip", "Sounds/Bell"}, {"playOnAwake", false}, {"volume", 0.8f}});
    TextLabel *name = nullptr, *score = nullptr;
    Image* flag = nullptr;
    GameObject* label = FloatingLabel(hud, "PlayerLabel", false, name, score, flag);
    Add<PlayableCharacter>(go, {{"_animator", R(anim)},
                                {"_col", R(col)},
                                {"_pivot", R(pivot->transform())},
                                {"_rtf", R(label->GetComponent<RectTransform>())},
                                {"_levelTmp", R(score)},
                                {"_ps", R(stun)},
                                {"_audio", R(audio)}});
    return go;
}

// Four entries, indexed by the bot's number from 0. BuildNavigatorUnit reads the same table with n
// - 1, so the pointer for FakePlayer2 has the shirt colour of Bot2.
const Color BOT_SHIRTS[] = {{0.25f, 0.78f, 0.45f}, {0.95f, 0.35f, 0.6f}, {0.2f, 0.7f, 0.9f}, {0.72f, 0.45f, 0.95f}};
const Color BOT_TOPS[] = {{0.2f, 0.2f, 0.25f}, {0.55f, 0.3f, 0.15f}, {0.95f, 0.95f, 0.95f}, {0.98f, 0.72f, 0.2f}};

// n counts from 0 while the names count from 1. As with Player, the label goes into the HUD, here
// with a name and a flag.
FakePlayer* Bot(int n, const Vector3& at, GameObject* hud) {
    const std::string tag = "Bot" + std::to_string(n + 1);
    // Bots with an even n face +z, the others are turned by 180 degrees.
    GameObject* go = Obj(tag, nullptr, at, {0, 180.0f * static_cast<float>(n % 2), 0});
    Figure(go, tag, BOT_SHIRTS[n], Color(0.3f, 0.3f, 0.38f), BOT_TOPS[n], false);
    // Clearing the building bit from the area mask keeps a bot from planning a path through a
    // house interior; the player's clamp uses the same mask. Residents' agents are given no mask,
    // since they have to come out of there.
    auto* agent = Add<NavMeshAgent>(go, {{"radius", 0.45f},
                                         {"height", 1.9f},
                                         {"acceleration", 30.0f},
                                         {"angularSpeed", 720.0f},
                                         {"stoppingDistance", 0.2f},
                                         {"areaMask", NavMesh::AllAreas & ~Resident::BuildingAreaMask()}});
    auto* col = Trigger(go, 0.5f, {0, 0.5f, 0});
    auto* anim = Add<Animator>(go, {{"controller", "Animators/Prankster"}});
    // An object has one layer, so the board sensor needs a child of its own. Its radius of 30 is
    // far wider than the body's 0.5.
    GameObject* sensor = Obj("BoardSensor", go);
    sensor->SetLayer(PLACE_SENSOR_LAYER);
    Trigger(sensor, 30.0f);
    auto* detector = Add<PlaceDetector>(sensor, {{"_type", "MoveToward"}});
    GameObject* pivot = Obj("LabelPivot", go, {0, 2.4f, 0});
    auto* stun = StunStars(go);
    TextLabel *name = nullptr, *score = nullptr;
    Image* flag = nullptr;
    GameObject* label = FloatingLabel(hud, tag + "Label", true, name, score, flag);
    return Add<FakePlayer>(go, {{"_animator", R(anim)},
                                {"_agent", R(agent)},
                                {"_col", R(col)},
                                {"_detectors", Refs({detector})},
                                {"_flag", R(flag)},
                                {"_tmp", R(name)},
                                {"_levelTmp", R(score)},
                                {"_pivot", R(pivot->transform())},
                                {"_rtf", R(label->GetComponent<RectTransform>())},
                                {"_ps", R(stun)}});
}

// Cycled by the resident's running number. MakeResident uses the same remainder in the material
// tag, so the table's length and its % 3 must change together.
const Color RESIDENT_SHIRTS[] = {{0.45f, 0.55f, 0.95f}, {0.6f, 0.42f, 0.85f}, {0.35f, 0.72f, 0.78f}};

// The position is inside the house, as the resident is the house's child. The turn of 180 degrees
// makes it face local -z, the side with the door.
Resident* MakeResident(GameObject* house, const std::string& name, const Vector3& local, int n) {
    GameObject* go = Obj(name, house, local, {0, 180, 0});
    Figure(go, "Resident" + std::to_string(n % 3), RESIDENT_SHIRTS[n % 3], Color(0.92f, 0.92f, 1.0f),
           Color(0.35f, 0.35f, 0.85f), true);
    auto* agent = Add<NavMeshAgent>(go, {{"radius", 0.4f},
                                         {"height", 1.9f},
                                         {"acceleration", 24.0f},
                                         {"angularSpeed", 720.0f},
                                         {"stoppingDistance", 0.1f}});
    auto* anim = Add<Animator>(go, {{"controller", "Animators/Resident"}});
    // The body on the root gathers the child volumes' contacts for the Resident (bell boards among them).
    Add<Rigidbody>(go, {{"isKinematic", true}, {"useGravity", false}});
    // The body is on RESIDENT_LAYER and the detectors are on SENSOR_LAYER, hence the separate
    // children: one object can't hold both layers.
    GameObject* body = Obj("BodyCollider", go);
    body->SetLayer(RESIDENT_LAYER);
    Trigger(body, 0.5f, {0, 0.5f, 0});
    std::vector<Object*> detectors;
    // Three spheres around the same centre: 1.3 to catch, 8 to move toward, 11 to chase. A target
    // that came in at 8 has to get 3 further away before it leaves the chase sphere.
    const std::pair<const char*, float> roles[] = {{"MoveToward", 8.0f}, {"Chase", 11.0f}, {"Catch", 1.3f}};
    // The role text serves as the child's name and as _type, so it must be a value the detector's
    // field accepts.
    for (const auto& [role, radius] : roles) {
        GameObject* d = Obj(role, go);
        d->SetLayer(SENSOR_LAYER);
        Trigger(d, radius);
        detectors.push_back(Add<DitcherDetector>(d, {{"_type", role}}));
    }
    auto* angry = Angry(go);
    return Add<Resident>(go, {{"_animator", R(anim)}, {"_agent", R(agent)}, {"_detectors", Refs(detectors)},
                              {"_angryPs", R(angry)}});
}

// ---------------------------------------------------------------- town

Building* House(const HouseSpec& h, int index, int& residentCount) {
    // From here the house is laid out unrotated around its own origin, with the door at -z; the
    // yaw on the root turns the whole of it, navigation boxes included.
    const HouseStyle& style = STYLES[index % 5];
    const std::string tag = "House" + std::to_string(index + 1);
    GameObject* go = Obj(tag, nullptr, h.center, {0, h.yaw, 0});
    const float w = h.width, d = h.depth, t = WALL_THICKNESS, y = WALL_HEIGHT * 0.5f;
    // Walls with a door gap in the front (-z) wall, and the interior as the building area.
    NavBox(go, "Obstacle", {0, y, d * 0.5f}, {w + t, WALL_HEIGHT, t});
    // The side walls are lengthened by the wall thickness so that the corners close: an 8 deep
    // house gets boxes 8.3 long.
    NavBox(go, "Obstacle", {-w * 0.5f, y, 0}, {t, WALL_HEIGHT, d + t});
    NavBox(go, "Obstacle", {w * 0.5f, y, 0}, {t, WALL_HEIGHT, d + t});
    // The front wall is what remains on both sides of the gap. For width 8 that is (8 + 0.3 - 2.4)
    // / 2 = 2.95 per piece, centred at 1.2 + 1.475 = 2.675, so each reaches from 1.2 to 4.15, the
    // outer face of the side wall.
    const float segment = (w + t - DOOR_WIDTH) * 0.5f;
    const float offset = DOOR_WIDTH * 0.5f + segment * 0.5f;
    NavBox(go, "Obstacle", {-offset, y, -d * 0.5f}, {segment, WALL_HEIGHT, t});
    NavBox(go, "Obstacle", {offset, y, -d * 0.5f}, {segment, WALL_HEIGHT, t});
    // Marks the floor between the walls as building area, which the player's clamp and the bots'
    // agents leave out. The box reaches from -0.25 to 2.25, so it encloses the floor at y = 0.
    NavBox(go, "AreaVolume", {0, 1, 0}, {w - t, 2.5f, d - t}, ProjectSettings::BUILDING_AREA_NAME);

    // These colours belong to the style, so the remainder goes into the name; glass, trim and
    // doorway are alike for every house and have fixed names.
    const std::string walls = Paint("Walls" + std::to_string(index % 5), style.walls);
    const std::string roof = Paint("Roof" + std::to_string(index % 5), style.roof);
    const std::string door = Paint("Door" + std::to_string(index % 5), style.door);
    const std::string glass = Paint("Glass", Color(0.62f, 0.86f, 1.0f));
    const std::string trim = Paint("Trim", Color(0.97f, 0.97f, 0.95f));
    const std::string dark = Paint("Doorway", Color(0.16f, 0.12f, 0.12f));
    // A solid cube: the door opening exists for navigation alone, and residents pass through this
    // front face. The dark Doorway slab below stands for the opening.
    Shape("Walls", go, "Cube", walls, {0, y, 0}, {w, WALL_HEIGHT, d});
    // Corner posts and the eaves in a contrasting trim, so the box reads as a house from above.
    const std::string eaves = Paint("Eaves" + std::to_string(index % 5), style.roof * 0.55f + Color(0, 0, 0, 0.45f));
    // Reaches 0.55 past the walls on each side, a little more than the roof's 0.4.
    Shape("Eaves", go, "Cube", trim, {0, WALL_HEIGHT + 0.04f, 0}, {w + 1.1f, 0.12f, d + 1.1f});
    for (int cx : {-1, 1}) {
        for (int cz : {-1, 1}) {
            Shape("Corner", go, "Cube", trim, {cx * (w * 0.5f), y, cz * (d * 0.5f)}, {0.36f, WALL_HEIGHT, 0.36f});
        }
    }
    // A steep gable with a dark ridge along its top.
    Shape("Roof", go, "Roof", roof, {0, WALL_HEIGHT + 0.1f, 0}, {w + 0.8f, ROOF_HEIGHT, d + 0.8f});
    // The roof mesh is 1 high before scaling, so its top is at 3.2 + 0.1 + 2.6 = 5.9, where the
    // ridge beam is centred.
    Shape("Ridge", go, "Cube", eaves, {0, WALL_HEIGHT + 0.1f + ROOF_HEIGHT, 0}, {w + 0.9f, 0.22f, 0.3f});
    // Its foot is hidden in the roof: for depth 8 the slope is at about 4.95 here, while the
    // chimney spans 4.2 to 5.8.
    Shape("Chimney", go, "Cube", roof, {w * 0.28f, WALL_HEIGHT + 1.8f, d * 0.2f}, {0.7f, 1.6f, 0.7f});
    // Stands 0.05 out from the wall, as two faces in one plane would flicker.
    Shape("Doorway", go, "Cube", dark, {0, 1.25f, -d * 0.5f - 0.02f}, {DOOR_WIDTH - 0.3f, 2.5f, 0.06f});
    Shape("Step", go, "Cube", trim, {0, 0.08f, -d * 0.5f - 0.6f}, {DOOR_WIDTH + 0.6f, 0.16f, 1.1f});
    for (int side : {-1, 1}) {
        // For width 8 this is 2.6 to either side, so a 1.3 wide window covers 1.95 to 3.25, clear
        // of the doorway that ends at 1.05.
        const float x = static_cast<float>(side) * (w * 0.5f - 1.4f);
        Shape(side < 0 ? "WindowL" : "WindowR", go, "Cube", glass, {x, 1.9f, -d * 0.5f - 0.04f}, {1.3f, 1.0f, 0.08f});
        Shape(side < 0 ? "SillL" : "SillR", go, "Cube", trim, {x, 1.35f, -d * 0.5f - 0.1f}, {1.5f, 0.12f, 0.2f});
        // A window on each side wall and two at the back.
        Shape("WindowSide", go, "Cube", glass, {side * (w * 0.5f + 0.04f), 1.9f, 0}, {0.08f, 1.0f, 1.4f});
        Shape("WindowBack", go, "Cube", glass, {x, 1.9f, d * 0.5f + 0.04f}, {1.3f, 1.0f, 0.08f});
    }
    // Stepping stones from the doorstep to the bell board.
    const std::string stone = Paint("Stone", Color(0.86f, 0.82f, 0.74f));
    // For depth 8 the stones lie at z = -5.35 and -5.8, the second 0.2 narrower.
    for (int k = 0; k < 2; ++k) {
        Shape("Path", go, "Cube", stone, {0, 0.03f, -d * 0.5f - 1.35f - 0.45f * static_cast<float>(k)},
              {1.3f - 0.2f * static_cast<float>(k), 0.04f, 0.34f});
    }
    // The door swings out on its hinge at the left edge of the gap.
    GameObject* doorRoot = Obj("Door", go, {-(DOOR_WIDTH - 0.3f) * 0.5f, 0, -d * 0.5f - 0.08f});
    auto* doorAnim = Add<Animator>(doorRoot, {{"controller", "Animators/Door"}});
    GameObject* hinge = Obj("Hinge", doorRoot);
    // The panel is moved by half its width, 1.05, so its left edge lies on the hinge and turning
    // Hinge swings it like a door.
    Shape("Panel", hinge, "Cube", door, {(DOOR_WIDTH - 0.3f) * 0.5f, 1.25f, 0}, {DOOR_WIDTH - 0.3f, 2.5f, 0.12f});
    Shape("Knob", hinge, "Sphere", Paint("Brass", GOLD), {DOOR_WIDTH - 0.6f, 1.2f, -0.1f}, {0.14f, 0.14f, 0.14f});

    // At x = 1.65, to the right of the gap. As with the door, the animator is on the mount and the
    // bell is a child that can move against it.
    GameObject* bellRoot = Obj("BellMount", go, {DOOR_WIDTH * 0.5f + 0.45f, 2.25f, -d * 0.5f - 0.12f});
    auto* bellAnim = Add<Animator>(bellRoot, {{"controller", "Animators/Bell"}});
    GameObject* bell = Obj("Bell", bellRoot);
    Shape("Cup", bell, "Sphere", Paint("Brass", GOLD), {0, -0.18f, 0}, {0.34f, 0.3f, 0.34f});
    Shape("Clapper", bell, "Sphere", Paint("Clapper", Color(0.55f, 0.4f, 0.1f)), {0, -0.34f, 0}, {0.1f, 0.1f, 0.1f});
    // Attached to the house and not to the bell, so the source of the sparks doesn't swing with
    // it.
    auto* sparkles = Sparkles(go, {DOOR_WIDTH * 0.5f + 0.45f, 2.2f, -d * 0.5f - 0.4f});

    // The bell board on the path in front of the door.
    GameObject* boardGo = Obj("BellBoard", go, {0, 0, -d * 0.5f - 3.0f});
    boardGo->SetLayer(PLACE_LAYER);
    // The radius matches the pad drawn below, which is 3.0 across, so what is seen on the ground
    // is what counts as standing at the board.
    auto* boardCol = Trigger(boardGo, 1.5f);
    auto* boardAnim = Add<Animator>(boardGo, {{"controller", "Animators/Board"}});
    Shape("Pad", boardGo, "Cylinder", Paint("Pad", Color(1.0f, 0.86f, 0.3f), true), {0, 0.015f, 0},
          {3.0f, 0.01f, 3.0f});
    // Lifted 0.005 above the outer pad so that it stays visible on top.
    Shape("PadInner", boardGo, "Cylinder", Paint("PadInner", Color(1.0f, 0.95f, 0.7f), true), {0, 0.02f, 0},
          {2.3f, 0.01f, 2.3f});
    Shape("Post", boardGo, "Cylinder", Paint("Post", Color(0.5f, 0.34f, 0.2f)), {1.3f, 0.6f, 0.4f},
          {0.14f, 0.6f, 0.14f});
    GameObject* sign = Obj("Sign", boardGo, {1.3f, 1.35f, 0.4f});
    Shape("Board", sign, "Cube", Paint("Sign", Color(0.96f, 0.32f, 0.35f)), {0, 0, 0}, {0.9f, 0.6f, 0.1f});
    Shape("Button", sign, "Sphere", Paint("Brass", GOLD), {0, 0, -0.07f}, {0.28f, 0.28f, 0.1f});
    auto* board = Add<BellBoard>(boardGo, {{"_type", "BellBoard"}, {"_col", R(boardCol)}, {"_anim", R(boardAnim)}});

    std::vector<Object*> residents;
    for (int i = 0; i < h.residents; ++i) {
        const float x = -1.8f + 1.8f * static_cast<float>(i);
        // residentCount runs through the whole town, so the shirts keep cycling from house to
        // house: after a first house with one resident, the second house's two get numbers 1 and
        // 2. The number in the object name restarts at 1 in every house; the house tag keeps the
        // names distinct.
        residents.push_back(
            MakeResident(go, tag + "Resident" + std::to_string(i + 1), {x, 0, 1.2f}, residentCount++));
    }
    // Comes last because the board, bell, door and residents must exist before they can be
    // referred to. Stage is given the buildings and no residents, so this list is what links them
    // in.
    return Add<Building>(go, {{"_bellBoard", R(board)},
                              {"_bellAnim", R(bellAnim)},
                              {"_bellPs", R(sparkles)},
                              {"_doorAnim", R(doorAnim)},
                              {"_residents", Refs(residents)}});
}

// Shapes alone, with no collider or navigation box, so the title can use it as scenery as well.
void BushVisual(GameObject* bush) {
    const std::string leaf = Paint("Leaf", Color(0.22f, 0.62f, 0.3f));
    const std::string leafLight = Paint("LeafLight", Color(0.35f, 0.76f, 0.36f));
    Shape("Ball1", bush, "Sphere", leaf, {0, 0.9f, 0}, {2.4f, 1.9f, 2.4f});
    Shape("Ball2", bush, "Sphere", leafLight, {0.9f, 0.7f, 0.4f}, {1.6f, 1.4f, 1.6f});
    Shape("Ball3", bush, "Sphere", leafLight, {-0.8f, 0.75f, -0.5f}, {1.7f, 1.5f, 1.7f});
    Shape("Berry1", bush, "Sphere", Paint("Berry", Color(0.95f, 0.3f, 0.4f)), {0.5f, 1.6f, -0.9f},
          {0.2f, 0.2f, 0.2f});
    Shape("Berry2", bush, "Sphere", Paint("Berry", Color(0.95f, 0.3f, 0.4f)), {-0.7f, 1.2f, -1.1f},
          {0.2f, 0.2f, 0.2f});
}

// Steps of 37 degrees show each bush from another side, so copies of one model don't look alike.
// No obstacle is added, so walkers can enter the trigger, whose radius is 1.5.
HidingPlace* Bush(const Vector3& at, int index) {
    GameObject* go = Obj("Bush" + std::to_string(index + 1), nullptr, at, {0, 37.0f * static_cast<float>(index), 0});
    // The same layer as the bell boards; the _type field tells the two kinds of place apart.
    go->SetLayer(PLACE_LAYER);
    auto* col = Trigger(go, 1.5f);
    auto* anim = Add<Animator>(go, {{"controller", "Animators/HidingPlace"}});
    BushVisual(Obj("Bush", go));
    return Add<HidingPlace>(go, {{"_type", "HidingPlace"}, {"_col", R(col)}, {"_anim", R(anim)}});
}

void Tree(const Vector3& at, int index) {
    GameObject* go = Obj("Tree" + std::to_string(index + 1), nullptr, at);
    // Four sizes in turn: 0.85, 0.95, 1.05 and 1.15.
    const float s = 0.85f + 0.1f * static_cast<float>(index % 4);
    Shape("Trunk", go, "Cylinder", Paint("Trunk", Color(0.55f, 0.36f, 0.22f)), {0, 0.9f * s, 0},
          {0.45f * s, 0.9f * s, 0.45f * s});
    // The cone mesh stands on y = 0 and is 1 high, so the lower crown spans 1.4 to 4.0 and the
    // upper 2.8 to 5.0, times s. The obstacle below is 0.8 wide against a crown of 3.0, so figures
    // can pass under the edge.
    Shape("Crown1", go, "Cone", Paint("Pine", Color(0.18f, 0.55f, 0.35f)), {0, 1.4f * s, 0}, {3.0f * s, 2.6f * s, 3.0f * s});
    Shape("Crown2", go, "Cone", Paint("PineLight", Color(0.26f, 0.66f, 0.4f)), {0, 2.8f * s, 0},
          {2.2f * s, 2.2f * s, 2.2f * s});
    // Trees are in the way of the bots and residents too.
    NavBox(go, "Obstacle", {0, 1, 0}, {0.8f * s, 2, 0.8f * s});
}

// Lays the land in thin layers. It reads just the scene name, size, two colours and streets from
// the town, which is why BuildTitle can call it with the rest unset. It creates two roots, Ground
// and Fence.
void Ground(const TownSpec& town) {
    GameObject* go = Obj("Ground");
    // The box is 1 thick and centred at -0.5, which puts its top at y = 0, level with the grass.
    NavBox(go, "Walkable", {0, -0.5f, 0}, {town.ground, 1, town.ground});
    Shape("Grass", go, "Cube", Paint("Grass" + town.scene, town.grass), {0, -0.1f, 0}, {town.ground, 0.2f, town.ground});
    // Half a unit wider on each side and reaching from -1.1 to -0.1, so it shows as a rim under
    // the grass.
    Shape("Edge", go, "Cube", Paint("Edge", Color(0.42f, 0.6f, 0.32f)), {0, -0.6f, 0},
          {town.ground + 1.0f, 1.0f, town.ground + 1.0f});
    const std::string street = Paint("Street" + town.scene, town.street);
    const std::string stripe = Paint("Stripe", Color(1.0f, 1.0f, 0.92f));
    const std::string kerb = Paint("Kerb", Color(0.9f, 0.89f, 0.86f));
    // Gentle variation in the grass: lighter and darker patches on a fixed pattern.
    const std::string grassLight = Paint("GrassLight" + town.scene, town.grass * 1.04f + Color(0, 0, 0, -0.04f));
    // Multiplying a colour scales its alpha too, and the added term makes up for it: 0.95 + 0.05
    // here and 1.04 - 0.04 above both come back to 1.
    const std::string grassDark = Paint("GrassDark" + town.scene, town.grass * 0.95f + Color(0, 0, 0, 0.05f));
    // Keeps patch centres 4 away from the edge: a ground of 84 gives 38.
    const float span = town.ground * 0.5f - 4.0f;
    for (int i = 0; i < 28; ++i) {
        // The pattern comes from the index alone, so every bake scatters the patches alike. The
        // unsigned product wraps on overflow, and its digits supply x, z and size. For i = 1 it is
        // 2654435761: on a ground of 84, 761 gives x = -38 + 0.761 * 76 = 19.8, 435 gives z =
        // -4.9, and the size is 4 + 3 = 7.
        const unsigned h = static_cast<unsigned>(i) * 2654435761u;
        const float px = -span + static_cast<float>(h % 1000u) / 1000.0f * span * 2.0f;
        const float pz = -span + static_cast<float>((h / 1000u) % 1000u) / 1000.0f * span * 2.0f;
        const float size = 4.0f + static_cast<float>((h / 7u) % 5u);
        // Patches lie at 0.006, above the grass at 0 and below a street's top at 0.02, so a street
        // hides the patches it crosses.
        Shape("Patch", go, "Cylinder", i % 2 == 0 ? grassLight : grassDark, {px, 0.006f, pz}, {size, 0.004f, size * 0.8f});
    }
    int n = 0;
    for (const Box& s : town.streets) {
        Shape("Street" + std::to_string(++n), go, "Cube", street, s.center, s.size);
        // A square counts as running along x, as the 30 by 30 one in stage3 does.
        const bool alongX = s.size.x >= s.size.z;
        // Kerbs along both long sides.
        for (int side : {-1, 1}) {
            const Vector3 off = alongX ? Vector3(0, 0.04f, side * (s.size.z * 0.5f)) : Vector3(side * (s.size.x * 0.5f), 0.04f, 0);
            Shape("Kerb", go, "Cube", kerb, s.center + off,
                  alongX ? Vector3(s.size.x, 0.1f, 0.32f) : Vector3(0.32f, 0.1f, s.size.z));
        }
        const float length = alongX ? s.size.x : s.size.z;
        // The first stripe is centred 2 from one end, the next follow every 5, and the last stays
        // more than 1, half a stripe's length, from the far end. A street of 26 gets them at -11,
        // -6, -1, 4 and 9.
        for (float p = -length * 0.5f + 2.0f; p < length * 0.5f - 1.0f; p += 5.0f) {
            const Vector3 at = s.center + (alongX ? Vector3(p, 0.02f, 0) : Vector3(0, 0.02f, p));
            Shape("Stripe", go, "Cube", stripe, at,
                  alongX ? Vector3(2.0f, 0.01f, 0.25f) : Vector3(0.25f, 0.01f, 2.0f));
        }
    }
    // A low fence around the edge keeps everyone on the map.
    const float half = town.ground * 0.5f;
    const std::string fence = Paint("Fence", Color(0.98f, 0.96f, 0.9f));
    // The 0.6 thick sides are moved in by half of that, so their outer faces end with the ground:
    // for 84 they are centred at 41.7 and leave the inside free up to 41.4.
    const Box sides[] = {{{0, 0.5f, half - 0.3f}, {town.ground, 1, 0.6f}},
                         {{0, 0.5f, -half + 0.3f}, {town.ground, 1, 0.6f}},
                         {{half - 0.3f, 0.5f, 0}, {0.6f, 1, town.ground}},
                         {{-half + 0.3f, 0.5f, 0}, {0.6f, 1, town.ground}}};
    GameObject* fenceGo = Obj("Fence");
    int k = 0;
    // Walkers meet a closed box 1 high, while what is drawn is a rail at 0.5 and a base from 0 to
    // 0.3.
    for (const Box& b : sides) {
        NavBox(fenceGo, "Obstacle", b.center, b.size);
        Shape("Rail" + std::to_string(++k), fenceGo, "Cube", fence, b.center, Vector3(b.size.x, 0.2f, b.size.z));
        Shape("Base" + std::to_string(k), fenceGo, "Cube", fence, b.center - Vector3(0, 0.35f, 0),
              Vector3(b.size.x, 0.3f, b.size.z));
    }
}

// ---------------------------------------------------------------- interface

GameObject* Countdown(GameObject* hud) {
    GameObject* go = Label("Countdown", hud, Centered({0, 140}, {640, 260}), "3", 200, GOLD);
    return go;
}

// Anchor and pivot, both at the top right, keep the panel 20 from that corner on any screen shape.
// The label goes out through clock because the text is what Stage needs.
GameObject* ClockPanel(GameObject* hud, TextLabel*& clock) {
    GameObject* panel = Panel("ClockPanel", hud, Anchored({1, 1}, {-20, -20}, {200, 78}, {1, 1}), SHADE);
    clock = Label("Clock", panel, Stretch(), "03:00", 50, WHITE)->GetComponent<TextLabel>();
    return panel;
}

Tarvick::Field::IngameView* RankPanel(GameObject* hud) {
    // Five rows, for the player and four bots, 44 high in steps of 48. The fifth starts at 4 + 192
    // = 196 and ends at 240, inside the height of 5 * 48 + 8 = 248.
    GameObject* view = Ui("RankPanel", hud, Anchored({0, 1}, {16, -16}, {340, 5 * 48 + 8}, {0, 1}));
    json rows = json::array();
    for (int i = 0; i < 5; ++i) {
        GameObject* row = Ui("Row" + std::to_string(i + 1), view, Anchored({0, 1}, {0, -4.0f - 48.0f * static_cast<float>(i)}, {340, 44}, {0, 1}));
        GameObject* bg = Panel("BG", row, Stretch(), SHADE);
        // A stretched rectangle takes its width from the parent: 340 - 90 = 250 for this text,
        // starting 14 from the left edge. The score below is anchored to the right edge and has a
        // width of its own, 90.
        GameObject* desc = Label("Desc", row, Rt{{0, 0}, {1, 1}, {0, 0.5f}, {14, 0}, {-90, 0}}, "", 22, WHITE,
                                 "MiddleLeft");
        GameObject* level = Label("Score", row, Rt{{1, 0}, {1, 1}, {1, 0.5f}, {-14, 0}, {90, 0}}, "0", 26, GOLD,
                                  "MiddleRight");
        rows.push_back({{"GO_Self", R(row)},
                        {"RTF_Self", R(row->GetComponent<RectTransform>())},
                        {"IMG_BG", R(bg->GetComponent<Image>())},
                        {"TMP_Desc", R(desc->GetComponent<TextLabel>())},
                        {"TMP_Level", R(level->GetComponent<TextLabel>())}});
    }
    return Add<Tarvick::Field::IngameView>(view, {{"LIST_CLS_Rank", rows},
                                                  {"_playerRankBGColor", C(Color(1.0f, 0.5f, 0.12f, 0.92f))},
                                                  {"_enemyRankBGColor", C(SHADE)},
                                                  {"_inGameRankBGs", json::array({"UI/Rounded", "UI/Rounded"})}});
}

// Hand, plate and text share one root, so the Guide component needs a single reference for the
// whole hint.
GameObject* GuideOverlay(GameObject* hud) {
    GameObject* root = Ui("Guide", hud, Centered({0, -330}, {420, 260}));
    Add<Image>(Ui("Hand", root, Centered({0, 40}, {120, 120})), {{"sprite", "UI/Hand"}, {"raycastTarget", false}});
    Panel("Plate", root, Centered({0, -70}, {380, 64}), SHADE, "UI/Pill");
    Label("Text", root, Centered({0, -70}, {380, 60}), "Drag to move!", 34, WHITE);
    return root;
}

// Builds the end screen from back to front, since siblings made later are drawn over earlier ones:
// fade and halo first, then title, boxes and cards, and the cover at the end. The view added last
// collects references to these parts; the cards and the two boxes are passed as nested objects
// whose keys follow the fields of the class.
Tarvick::Field::RankingView* Results(GameObject* canvas) {
    GameObject* view = Ui("Results", canvas, Stretch());
    auto* group = Add<CanvasGroup>(view, {{"alpha", 1.0f}});
    auto* anim = Add<Animator>(view, {{"controller", "Animators/RankingView"}});
    GameObject* fade = Panel("Fade", view, Stretch(), Color(0.1f, 0.12f, 0.3f, 0.88f), "");
    GameObject* halo = Panel("Halo", view, Centered({0, 420}, {620, 620}), Color(1.0f, 0.9f, 0.5f, 0.55f), "UI/Halo");
    GameObject* title = Ui("Title", view, Centered({0, 430}, {600, 200}));
    Add<Image>(Ui("Crown", title, Centered({0, 70}, {120, 90})), {{"sprite", "UI/Crown"}, {"color", C(GOLD)},
                                                                  {"raycastTarget", false}});
    Label("Text", title, Centered({0, -20}, {600, 110}), "RESULTS", 84, WHITE);
    GameObject* world = Label("TownRanking", view, Centered({0, 285}, {600, 50}), "Town ranking", 32,
                              Color(0.85f, 0.88f, 1.0f), "MiddleCenter", false);

    // The player's rank and score boxes.
    GameObject* rankBox = Panel("PlayerRank", view, Centered({-140, 180}, {240, 110}), Color(1, 1, 1, 0.14f));
    GameObject* rankText = Label("Text", rankBox, Stretch(), "1st", 60, GOLD);
    GameObject* scoreBox = Panel("PlayerScore", view, Centered({140, 180}, {240, 110}), Color(1, 1, 1, 0.14f));
    GameObject* coin = Panel("Coin", scoreBox, Centered({-78, 0}, {50, 50}), GOLD, "UI/Circle");
    // The number is moved 28 to the right and is 60 narrower than the box to make room for the
    // coin.
    GameObject* scoreText = Label("Text", scoreBox, Rt{{0, 0}, {1, 1}, {0.5f, 0.5f}, {28, 0}, {-60, 0}}, "0", 56, WHITE);

    // Parked below the canvas, like the floating labels.
    GameObject* shineArea = Ui("ShineArea", view, Centered({0, -2000}, {540, 80}));
    GameObject* shine = Panel("Shine", shineArea, Stretch(), Color(1, 1, 1, 0.5f), "UI/Shine");
    json cards = json::array();
    for (int i = 0; i < 4; ++i) {
        // Steps of 104 for cards 92 high leave gaps of 12; the centres are at 40, -64, -168 and
        // -272.
        GameObject* card = Ui("Card" + std::to_string(i + 1), view, Centered({0, 40.0f - 104.0f * static_cast<float>(i)}, {560, 92}));
        GameObject* bg = Panel("Background", card, Centered({0, 0}, {520, 80}), WHITE, "UI/Rounded");
        // Baked without a sprite; the view gets the gold, silver and bronze flags as resource
        // paths instead.
        GameObject* flag = Ui("RankFlag", card, Centered({-226, 6}, {52, 66}));
        Add<Image>(flag, {{"raycastTarget", false}});
        GameObject* cardShine = Panel("Shine", card, Centered({0, 0}, {520, 80}), Color(1, 1, 1, 0.8f), "UI/Rounded");
        GameObject* num = Label("RankNum", card, Centered({-226, 0}, {80, 60}), "", 30, INK);
        // The name has its pivot on the left and the coins theirs on the right, so both keep a
        // fixed outer edge: the name covers -170 to 90 and the coins 96 to 236.
        GameObject* name = Label("RankName", card, Rt{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-170, 0}, {260, 60}}, "", 30,
                                 INK, "MiddleLeft");
        GameObject* coins = Label("Coin", card, Rt{{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {236, 0}, {140, 60}}, "0", 34,
                                  Color(0.85f, 0.5f, 0.05f), "MiddleRight");
        cards.push_back({{"GO_Self", R(card)},
                         {"RTF_Self", R(card->GetComponent<RectTransform>())},
                         {"IMG_Background", R(bg->GetComponent<Image>())},
                         {"IMG_RankFlag", R(flag->GetComponent<Image>())},
                         {"IMG_Shine", R(cardShine->GetComponent<Image>())},
                         {"TMP_RankNum", R(num->GetComponent<TextLabel>())},
                         {"TMP_RankName", R(name->GetComponent<TextLabel>())},
                         {"TMP_Coin", R(coins->GetComponent<TextLabel>())}});
    }
    GameObject* tap = Label("TapToContinue", view, Centered({0, -420}, {600, 70}), "Tap to continue", 40, WHITE);
    // Sizes and speeds are in canvas units, hence far larger than for the effects in the town. A
    // single burst of 120 starts at y = 700, just above the reference canvas's top at 640, and the
    // turn of 90 degrees about x points the cone downwards.
    auto* confetti = Particles("Confetti", view, {0, 700, 0},
                               {{"duration", 2.0f},
                                {"loop", false},
                                {"startLifetime", Curve(2.0f, 3.0f)},
                                {"startSpeed", Curve(200.0f, 420.0f)},
                                {"startSize", Curve(14.0f, 24.0f)},
                                {"startRotation", Curve(0.0f, 360.0f)},
                                {"startColor", Colors(Color(1.0f, 0.3f, 0.4f), Color(0.3f, 0.8f, 1.0f))},
                                {"gravityModifier", 30.0f},
                                {"simulationSpace", "Local"},
                                {"playOnAwake", false},
                                {"maxParticles", 160}},
                               {{"enabled", true},
                                {"rateOverTime", Curve(0.0f)},
                                {"bursts", json::array({{{"time", 0.0f}, {"count", Curve(120.0f)}}})}},
                               {{"enabled", true}, {"shapeType", "Cone"}, {"angle", 60.0f}, {"radius", 200.0f},
                                {"rotation", V(Vector3(90, 0, 0))}});
    GameObject* cover = Panel("Cover", view, Stretch(), Color(0.05f, 0.06f, 0.12f, 1.0f), "");
    // The keys repeat the class's own spelling, such as IMG_halo and TMP_PlayerSCore, and have to
    // be changed together with it.
    return Add<Tarvick::Field::RankingView>(
        view, {{"LIST_CLS_RankCard", cards},
               {"CLS_Rank",
                {{"GO_Self", R(rankBox)},
                 {"RTF_Self", R(rankBox->GetComponent<RectTransform>())},
                 {"IMG_PlayerRank", R(rankBox->GetComponent<Image>())},
                 {"TMP_PlayerRank", R(rankText->GetComponent<TextLabel>())}}},
               {"CLS_Score",
                {{"GO_Self", R(scoreBox)},
                 {"RTF_Self", R(scoreBox->GetComponent<RectTransform>())},
                 {"IMG_PlayerScore", R(scoreBox->GetComponent<Image>())},
                 {"TMP_PlayerSCore", R(scoreText->GetComponent<TextLabel>())}}},
               {"GO_Title", R(title)},
               {"GO_WorldRanking", R(world)},
               {"GO_TaptoContinue", R(tap)},
               {"IMG_Fade", R(fade->GetComponent<Image>())},
               {"IMG_halo", R(halo->GetComponent<Image>())},
               {"IMG_ShineArea", R(shine->GetComponent<Image>())},
               {"IMG_Shine", R(shine->GetComponent<Image>())},
               {"IMG_Score", R(coin->GetComponent<Image>())},
               {"PTC_Paper", R(confetti)},
               {"_canvasGroup", R(group)},
               {"_animator", R(anim)},
               {"RANKCARD_GOLD_FLAG", "UI/RankGold"},
               {"RANKCARD_SILVER_FLAG", "UI/RankSilver"},
               {"RANKCARD_BRONZE_FLAG", "UI/RankBronze"},
               {"RANKCARD_PLAYER_BG", "UI/PlayerCard"},
               {"_playerCardColor", C(WHITE)},
               {"_go", R(cover)}});
}

// ---------------------------------------------------------------- scenes

std::vector<GameObject*> Roots() { return SceneManager::GetActiveScene().GetRootGameObjects(); }

// Takes every root in the active scene, so builders needn't hand back what they made, but a stray
// object would be written too.
bool Write(const std::filesystem::path& assets, const std::string& scene, std::string& error) {
    return WriteDocument(Roots(), assets / "scenes" / (scene + ".json"), error);
}

void EventSystemObject() { Add<EventSystem>(Obj("EventSystem")); }

// Turns one plan into a stage. The order follows the references: places first, then the HUD, then
// the player and bots whose labels live in it, and Stage after the parts it points to.
void BuildStage(const TownSpec& town) {
    GameObject* cameraGo = Camera3D();
    Ground(town);
    std::vector<Object*> buildings;
    int residents = 0;
    for (std::size_t i = 0; i < town.houses.size(); ++i) {
        buildings.push_back(House(town.houses[i], static_cast<int>(i), residents));
    }
    std::vector<Object*> bushes;
    for (std::size_t i = 0; i < town.bushes.size(); ++i) bushes.push_back(Bush(town.bushes[i], static_cast<int>(i)));
    // No component refers to the trees, so nothing is collected.
    for (std::size_t i = 0; i < town.trees.size(); ++i) Tree(town.trees[i], static_cast<int>(i));

    std::vector<Object*> points;
    GameObject* wayPoints = Obj("WayPoints");
    for (std::size_t i = 0; i < town.wayPoints.size(); ++i) {
        // The parent stays at the origin, so the plan's positions hold as world positions. The
        // manager gets the transforms in the plan's order.
        points.push_back(Obj("WayPoint" + std::to_string(i + 1), wayPoints, town.wayPoints[i])->transform());
    }
    Add<WayPointManager>(wayPoints, {{"_wayPoints", Refs(points)}});

    // Interface: labels first so the panels draw over them.
    GameObject* hud = OverlayCanvas("HUD", 10);
    GameObject* player = Player(town, hud);
    std::vector<Object*> bots;
    for (std::size_t i = 0; i < town.bots.size(); ++i) bots.push_back(Bot(static_cast<int>(i), town.bots[i], hud));
    // From here the order sets what covers what: guide, ranking, clock, countdown, and the results
    // over them.
    GameObject* guide = GuideOverlay(hud);
    auto* rankView = RankPanel(hud);
    TextLabel* clock = nullptr;
    ClockPanel(hud, clock);
    GameObject* countdown = Countdown(hud);
    auto* results = Results(hud);

    // Sits on the camera itself and is set to 45 degrees at a distance of 12.5. The _runElevation
    // and _runRad values below give Stage a lower and wider setting, 28 degrees and 23.
    auto* tracker = Add<Tracker>(cameraGo, {{"_target", R(player->transform())},
                                            {"_azimuth", town.azimuth},
                                            {"_elevation", 45.0f},
                                            {"_radius", 12.5f},
                                            {"_beginOffset", V(Vector3(0, 1.0f, 0))},
                                            {"_immediately", true}});
    // Guide has an object of its own, so it doesn't go inactive together with the overlay it
    // refers to.
    Add<Guide>(Obj("GuideHost"), {{"_guideGO", R(guide)}});
    Add<Stage>(Obj("Stage"), {{"_playableCharacter", R(player->GetComponent<PlayableCharacter>())},
                              {"_fakePlayers", Refs(bots)},
                              {"_buildings", Refs(buildings)},
                              {"_rankView", R(rankView)},
                              {"_finishRankView", R(results)},
                              {"_playerTracker", R(tracker)},
                              {"_hidingPlaces", Refs(bushes)},
                              {"_runElevation", 28.0f},
                              {"_runRad", 23.0f},
                              {"_startTimerTmp", R(countdown->GetComponent<TextLabel>())},
                              {"_timerTmp", R(clock)}});
    EventSystemObject();
}

// Three towns of 9, 12 and 14 houses.
std::vector<TownSpec> Towns() {
    std::vector<TownSpec> towns;
    {
        // Maple Street: three rows of three along two streets.
        TownSpec t;
        t.scene = "stage1";
        t.ground = 84;
        t.grass = Color(0.55f, 0.8f, 0.42f);
        t.street = Color(0.62f, 0.64f, 0.7f);
        t.streets = {{{0, 0.01f, 11}, {84, 0.02f, 7}}, {{0, 0.01f, -15}, {84, 0.02f, 7}}, {{0, 0.01f, -2}, {6, 0.02f, 26}}};
        const float xs[] = {-26, 0, 26};
        // In the order the loops below add the houses, with n running on from loop to loop, so the
        // table needs one entry per house. This town has 15 residents.
        const int residents[] = {1, 2, 1, 2, 3, 2, 1, 2, 1};
        int n = 0;
        // Yaw 0 turns the door to -z and 180 to +z. This row and the middle one therefore face the
        // street at z = 11 from opposite sides, and the southern row faces the one at z = -15.
        for (float x : xs) t.houses.push_back({{x, 0, 24}, 0, residents[n++]});
        for (float x : xs) t.houses.push_back({{x, 0, -2.5f}, 180, residents[n++]});
        for (float x : xs) t.houses.push_back({{x, 0, -28}, 180, residents[n++]});
        // The middle house would stand on the cross street, which covers x from -3 to 3. Moved to
        // 13 and widened to 9 it covers 8.5 to 17.5, between that street and the next house, which
        // begins at 22.
        t.houses[4].center.x = 13;
        t.houses[4].width = 9;
        t.bushes = {{-13, 0, 4}, {13, 0, 17}, {-39, 0, -15}, {39, 0, -15}, {-13, 0, -21},
                    {39, 0, 4}, {-39, 0, 4}, {13, 0, -21}, {0, 0, -40}};
        t.trees = {{-38, 0, 36}, {-13, 0, 33}, {13, 0, 34}, {38, 0, 34}, {-38, 0, -37}, {38, 0, -37}, {-13, 0, -37}};
        t.wayPoints = {{-36, 0, 11}, {-13, 0, 11}, {13, 0, 11}, {36, 0, 11}, {0, 0, -2},
                       {-36, 0, -15}, {-13, 0, -15}, {13, 0, -15}, {36, 0, -15}};
        // The player starts on the cross street, and the bots 20 to either side on the two long
        // streets.
        t.player = {0, 0, 8};
        t.bots = {{-20, 0, 11}, {20, 0, 11}, {-20, 0, -15}, {20, 0, -15}};
        towns.push_back(t);
    }
    {
        // Park Ring: twelve houses around a park with bushes.
        TownSpec t;
        t.scene = "stage2";
        t.ground = 96;
        t.grass = Color(0.5f, 0.78f, 0.46f);
        t.street = Color(0.7f, 0.62f, 0.58f);
        // The streets lie 24 from the centre. Those along x are 56 long and those along z 54, so
        // they overlap at the corners and close the ring.
        t.streets = {{{0, 0.01f, 24}, {56, 0.02f, 6}}, {{0, 0.01f, -24}, {56, 0.02f, 6}},
                     {{24, 0.01f, 0}, {6, 0.02f, 54}}, {{-24, 0.01f, 0}, {6, 0.02f, 54}}};
        const float along[] = {-22, 0, 22};
        const int residents[] = {2, 1, 2, 1, 3, 1, 2, 1, 2, 1, 2, 1};
        int n = 0;
        for (float x : along) t.houses.push_back({{x, 0, 36}, 0, residents[n++]});
        for (float x : along) t.houses.push_back({{x, 0, -36}, 180, residents[n++]});
        // A yaw of 90 turns the door from -z to -x and -90 turns it to +x, so these two sides look
        // inward at the ring, like the rows above with 0 and 180.
        for (float z : along) t.houses.push_back({{36, 0, z}, 90, residents[n++]});
        for (float z : along) t.houses.push_back({{-36, 0, z}, -90, residents[n++]});
        t.bushes = {{-9, 0, 9}, {9, 0, -9}, {10, 0, 10}, {-10, 0, -10}, {0, 0, 0},
                    {30, 0, 30}, {-30, 0, 30}, {30, 0, -30}, {-30, 0, -30}};
        t.trees = {{-16, 0, 0}, {16, 0, 0}, {0, 0, 16}, {0, 0, -16}, {-42, 0, 42}, {42, 0, 42}, {-42, 0, -42},
                   {42, 0, -42}};
        t.wayPoints = {{-24, 0, 24}, {0, 0, 24}, {24, 0, 24}, {24, 0, 0}, {24, 0, -24},
                       {0, 0, -24}, {-24, 0, -24}, {-24, 0, 0}, {0, 0, 8}, {0, 0, -8}};
        t.player = {0, 0, -5};
        t.bots = {{-24, 0, 12}, {24, 0, 12}, {-24, 0, -12}, {24, 0, -12}};
        towns.push_back(t);
    }
    {
        // Long Lane: fourteen houses on two streets, a square with bushes to the south.
        TownSpec t;
        t.scene = "stage3";
        t.ground = 100;
        t.grass = Color(0.6f, 0.82f, 0.4f);
        t.street = Color(0.58f, 0.6f, 0.68f);
        t.streets = {{{0, 0.01f, 20}, {100, 0.02f, 7}}, {{0, 0.01f, -6}, {100, 0.02f, 7}},
                     {{0, 0.01f, 7}, {6, 0.02f, 20}}, {{0, 0.01f, -30}, {30, 0.02f, 30}}};
        // Fourteen entries for rows of five, four and four and the single house, 24 residents in
        // total.
        const int residents[] = {1, 2, 1, 2, 1, 2, 3, 3, 2, 1, 2, 1, 2, 1};
        int n = 0;
        for (float x : {-36.0f, -18.0f, 0.0f, 18.0f, 36.0f}) t.houses.push_back({{x, 0, 33}, 0, residents[n++]});
        // This row leaves x = 0 free for the cross street; the next one leaves the middle free for
        // the square, which covers -15 to 15.
        for (float x : {-27.0f, -12.0f, 12.0f, 27.0f}) t.houses.push_back({{x, 0, 7}, 180, residents[n++]});
        for (float x : {-40.0f, -26.0f, 26.0f, 40.0f}) t.houses.push_back({{x, 0, -19}, 180, residents[n++]});
        // With a depth of 6 the back wall is at z = -47, inside the fence, whose inner face is at
        // -49.4.
        t.houses.push_back({{0, 0, -44}, 180, residents[n++], 10, 6});
        t.bushes = {{-9, 0, -24}, {9, 0, -24}, {-9, 0, -36}, {9, 0, -36}, {-45, 0, 7}, {45, 0, 7},
                    {-33, 0, -30}, {33, 0, -30}, {-45, 0, 33}, {45, 0, 33}};
        t.trees = {{-45, 0, 45}, {-27, 0, 45}, {-9, 0, 45}, {9, 0, 45}, {27, 0, 45}, {45, 0, 45},
                   {-20, 0, -40}, {20, 0, -40}, {-45, 0, -40}, {45, 0, -40}};
        t.wayPoints = {{-44, 0, 20}, {-20, 0, 20}, {0, 0, 20}, {20, 0, 20}, {44, 0, 20}, {-44, 0, -6},
                       {-20, 0, -6}, {20, 0, -6}, {44, 0, -6}, {0, 0, -30}, {0, 0, 7}};
        t.player = {0, 0, 0};
        t.bots = {{-30, 0, 20}, {30, 0, 20}, {-30, 0, -6}, {30, 0, -6}};
        towns.push_back(t);
    }
    return towns;
}

// The smallest scene: a camera to clear the screen and the SceneChanger, without interface or
// navigation.
void BuildBoot() {
    GameObject* cam = Obj("Main Camera");
    cam->SetTag("MainCamera");
    Add<Camera>(cam, {{"clearFlags", "SolidColor"}, {"backgroundColor", C(Color(0.1f, 0.12f, 0.3f))}});
    Add<SceneChanger>(Obj("Boot"));
}

void BuildTitle() {
    GameObject* cameraGo = Camera3D();
    // Replaces the pose from Camera3D with a low view from the front, pitched by just 14 degrees.
    cameraGo->transform()->SetLocalPosition({0, 5.5f, -13});
    cameraGo->transform()->SetLocalEulerAngles({14, 0, 0});
    // Filled in just far enough for Ground; houses, way points and figures stay empty.
    TownSpec town;
    town.scene = "title";
    town.ground = 60;
    town.grass = Color(0.55f, 0.8f, 0.42f);
    town.street = Color(0.62f, 0.64f, 0.7f);
    town.streets = {{{0, 0.01f, -3}, {60, 0.02f, 6}}};
    Ground(town);
    // A house with its door open a crack, a prankster and a bush: the game in one picture.
    GameObject* house = Obj("House", nullptr, {0, 0, 6}, {0, 0, 0});
    // Built from plain shapes and not with House, which would bring navigation boxes, animators
    // and a bell board. The material names are House's, so their colours must agree with it.
    const HouseStyle& style = STYLES[0];
    Shape("Walls", house, "Cube", Paint("Walls0", style.walls), {0, 1.6f, 0}, {8, 3.2f, 8});
    Shape("Roof", house, "Roof", Paint("Roof0", style.roof), {0, 3.3f, 0}, {9, 2.4f, 9});
    Shape("Eaves", house, "Cube", Paint("Trim", Color(0.97f, 0.97f, 0.95f)), {0, 3.24f, 0}, {9.3f, 0.12f, 9.3f});
    for (int side : {-1, 1}) {
        const float x = static_cast<float>(side) * 2.9f;
        Shape("Window", house, "Cube", Paint("Glass", Color(0.62f, 0.86f, 1.0f)), {x, 1.9f, -4.04f}, {1.3f, 1.0f, 0.08f});
        Shape("Sill", house, "Cube", Paint("Trim", Color(0.97f, 0.97f, 0.95f)), {x, 1.35f, -4.1f}, {1.5f, 0.12f, 0.2f});
    }
    Shape("Door", house, "Cube", Paint("Door0", style.door), {0, 1.25f, -4.06f}, {2.1f, 2.5f, 0.12f});
    Shape("Bell", house, "Sphere", Paint("Brass", GOLD), {1.65f, 2.1f, -4.15f}, {0.34f, 0.3f, 0.34f});
    GameObject* kid = Obj("Prankster", nullptr, {-2.2f, 0, 0.5f}, {0, 150, 0});
    Figure(kid, "Player", Color(1.0f, 0.42f, 0.16f), Color(0.2f, 0.3f, 0.55f), Color(1.0f, 0.85f, 0.2f), false);
    Add<Animator>(kid, {{"controller", "Animators/Prankster"}, {"speed", 1.0f}});
    BushVisual(Obj("Bush", nullptr, {4.5f, 0, 0.5f}));
    Tree({-7, 0, 5}, 0);
    Tree({8, 0, 9}, 1);

    GameObject* ui = OverlayCanvas("UI", 0);
    // Logo and tagline hang from the top edge, stage label and play button from the bottom edge,
    // so they keep their distance on taller or shorter screens.
    Label("Logo", ui, Anchored({0.5f, 1}, {0, -170}, {700, 170}), "Ringaway", 128, Color(1.0f, 0.85f, 0.2f));
    Label("Tagline", ui, Anchored({0.5f, 1}, {0, -290}, {700, 60}), "Ring the bells. Don't get caught!", 34, WHITE,
          "MiddleCenter", false);
    GameObject* stageLabel = Label("StageLabel", ui, Anchored({0.5f, 0}, {0, 380}, {600, 90}), "Stage 1", 64, WHITE);
    GameObject* button = Panel("PlayButton", ui, Anchored({0.5f, 0}, {0, 220}, {400, 130}), ORANGE, "UI/Pill");
    // Panel turns pointer hits off, and without them the button couldn't be pressed.
    button->GetComponent<Image>()->SetRaycastTarget(true);
    Add<Button>(button, {{"targetGraphic", R(button->GetComponent<Image>())}});
    Label("Text", button, Stretch(), "PLAY", 64, WHITE);
    // Created after the other interface parts so that it lies over them, with its text as a child
    // so that the two go together. PlayButton refers to it and is therefore added afterwards.
    GameObject* cover = Panel("Cover", ui, Stretch(), Color(0.1f, 0.12f, 0.3f, 1.0f), "");
    Label("Loading", cover, Centered({0, 0}, {600, 100}), "Ding dong...", 56, WHITE);
    Add<PlayButton>(button, {{"_go", R(cover)}});
    Add<StageTxt>(Obj("StageTxt"), {{"_tmp", R(stageLabel->GetComponent<TextLabel>())}});
    EventSystemObject();
}

// "Navigator/NavigatorUnit_FakePlayer{n}": a marker over the bot while it is in
// view, else an arrow at the edge of a circle round the screen centre.
void BuildNavigatorUnit(int n) {
    // n runs from 1 to 4. It appears in the object name and in _navigatorType and, less one, picks
    // the bot's shirt colour.
    const std::string name = "NavigatorUnit_FakePlayer" + std::to_string(n);
    GameObject* root = Obj(name);
    GameObject* marker = Obj("Marker", root);
    Add<Animator>(marker, {{"controller", "Animators/WorldMarker"}});
    GameObject* pin = Obj("Pin", marker);
    // The Pin mesh has its tip at y = 0 and its base at 1, so this one points down from 3.9 to
    // 3.0, above the 2.4 of the bot's label pivot.
    Shape("Cone", pin, "Pin", Paint("Marker" + std::to_string(n), BOT_SHIRTS[n - 1], true), {0, 3.0f, 0},
          {0.7f, 0.9f, 0.7f});
    auto* arrow = Add<Ostrel::Common::Navigator::WorldArrow>(marker);

    GameObject* canvas = OverlayCanvas("Screen", 5);
    // OverlayCanvas makes a root; moving it under this one leaves a single tree to write. Its
    // sorting order of 5 puts it beneath the HUD's 10.
    canvas->transform()->SetParent(root->transform(), false);
    GameObject* viewGo = Ui("View", canvas, Stretch());
    auto* viewAnim = Add<Animator>(viewGo, {{"controller", "Animators/NavigatorView"}});
    GameObject* viewport = Ui("Viewport", viewGo, Centered({0, 0}, {10, 10}));
    // Starts straight above the centre, at the distance that _arrowDist repeats below.
    GameObject* pivot = Ui("ArrowPivot", viewport, Centered({0, 250}, {90, 90}));
    Panel("Arrow", pivot, Centered({0, 30}, {70, 56}), BOT_SHIRTS[n - 1], "UI/Arrow");
    GameObject* badge = Ui("Badge", pivot, Centered({0, -24}, {130, 60}));
    // The badge hangs on the arrow's pivot and would turn with it; the fixer is given the canvas,
    // which lies outside that pivot, as its target.
    Add<Ostrel::Common::RotateFixer>(badge, {{"_targetTF", R(canvas->transform())}});
    Panel("Plate", badge, Centered({0, 0}, {130, 34}), SHADE, "UI/Pill");
    auto* flag = Add<Image>(Ui("Flag", badge, Centered({-44, 0}, {30, 20})), {{"raycastTarget", false}});
    auto* label = Label("Name", badge, Centered({14, 0}, {90, 30}), "", 18, WHITE)->GetComponent<TextLabel>();
    auto* view = Add<Ostrel::Common::Navigator::NavigatorView>(viewGo, {{"_anim", R(viewAnim)},
                                                                        {"_viewportRTF", R(viewport->GetComponent<RectTransform>())},
                                                                        {"_arrowPivotRTF", R(pivot->GetComponent<RectTransform>())},
                                                                        {"_arrowDist", 250.0f}});
    Add<Ostrel::Common::Navigator::NavigatorUnit_FakePlayer>(
        root, {{"_navigatorType", "FakePlayer" + std::to_string(n)},
               {"_arrow", R(arrow)},
               {"_view", R(view)},
               {"_name", R(label)},
               {"_flagImg", R(flag)}});
}

// Runs one build in an engine of its own, so objects from one scene can't end up in the next. An
// exception from build becomes the error text, while write fills error itself. The write has to
// happen in here, while the engine and its objects are still alive.
bool Fresh(const std::function<void()>& build, const std::function<bool(std::string&)>& write, std::string& error) {
    // Locals are destroyed in reverse order, so what is declared before the engine is cleaned up
    // after it, on the early return as well.
    struct Forget {
        ~Forget() { ForgetObjects(); }
    } forget;  // after the engine and its objects are gone
    Engine engine;
    ProjectSettings::Apply();
    try {
        build();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return write(error);
}

}  // namespace

// Writes the meshes, then boot, title, the towns and the four navigator units, each in its own
// engine, and the build list at the end. The first failure returns false with error set; files
// written before it stay.
bool BakeScenes(const std::filesystem::path& assets, std::string& error) {
    // Shape refers to meshes by resource path, so their files are written before a scene is built.
    if (!WriteMeshes(assets, error)) return false;
    // This becomes the order of the build list: boot, title, stage1, stage2, stage3.
    std::vector<std::string> names = {"boot", "title"};
    if (!Fresh(BuildBoot, [&](std::string& e) { return Write(assets, "boot", e); }, error)) return false;
    if (!Fresh(BuildTitle, [&](std::string& e) { return Write(assets, "title", e); }, error)) return false;
    for (const TownSpec& town : Towns()) {
        // The lambdas capture by reference, which holds because Fresh calls them before it
        // returns.
        if (!Fresh([&] { BuildStage(town); }, [&](std::string& e) { return Write(assets, town.scene, e); }, error)) {
            return false;
        }
        names.push_back(town.scene);
    }
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "NavigatorUnit_FakePlayer" + std::to_string(n);
        if (!Fresh([&] { BuildNavigatorUnit(n); },
                   [&](std::string& e) {
                       // Units go under resources and stay out of names, since they are templates
                       // and not scenes.
                       return WriteDocument(Roots(), assets / "resources" / "Navigator" / (name + ".json"), e);
                   },
                   error)) {
            return false;
        }
    }
    // Written last, so a failed scene or unit leaves an earlier list as it was.
    return WriteBytes(assets / "scenes" / "build.json", json{{"scenes", names}}.dump(1) + "\n", error);
}

}  // namespace bake
