/*
 * Builds game objects in the running engine and wires their components the way a scene document
 * does, through VisitFields and numbered references, so no setters for private fields are needed.
 * An engine must exist before a TestTown, whose constructor sets the global area and layer names
 * and lays the ground. The add and make methods then create the objects, and initialising comes
 * last: InitPlaces for houses and hiding places, the caller for bots and for residents made on
 * their own. LoadTownFile is the other way in, and fills the scene from the saved document.
 */
#pragma once

// A small town built in code for the resident and bot tests: an 80 x 80
// ground, houses with a door facing -z and an interior of the area
// "building", a bell board before each door, residents with their three
// detection volumes, hiding places, way points and bots.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/CharacterMover.h"
#include "Scripts/Ditcher.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/FakePlayer/PlaceDetector.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/Resident/DitcherDetector.h"
#include "Scripts/Resident/Resident.h"
#include "Scripts/WayPointManager.h"
#include "engine/core/DocumentContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/core/SceneDocument.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/navigation/NavTown.h"

namespace town_test {

// Put on the residents' bodies and given the name "Resident" both by TestTown and by LoadTownFile,
// so the built and the loaded town agree on the number.
constexpr int kResidentLayer = 8;

// Assigns scene fields; a reference is written {"ref": n}, n indexing `objects` from 1.
inline void Assign(engine::Component* component, const nlohmann::json& fields,
                   const std::vector<engine::Object*>& objects = {}) {
    engine::DocumentContext context;
    context.file = "town";
    // Ids start at 1, so the first entry of `objects` is {"ref": 1}. A caller that pushes an
    // object and then uses the new size() as its number gets the right id.
    for (std::size_t i = 0; i < objects.size(); ++i) context.objectsById[static_cast<std::int64_t>(i + 1)] = objects[i];
    engine::JsonReadVisitor visitor(fields, "fields", context);
    component->VisitFields(visitor);
    visitor.Finish();
    // Checked after Finish, so that errors found there count too. ASSERT leaves just this
    // function: the test is marked as failed, but the caller goes on with a component that may be
    // half filled.
    ASSERT_FALSE(visitor.failed()) << visitor.error();
}

// The double braces make an object, {"ref": 2} for n = 2. Single braces would make the array
// ["ref", 2].
inline nlohmann::json RefTo(int n) { return {{"ref", n}}; }

// The collider belongs to the game object. It is returned so that callers can list it among the
// references of another component.
inline engine::SphereCollider* AddTrigger(engine::GameObject* go, float radius) {
    auto* col = go->AddComponent<engine::SphereCollider>();
    col->SetRadius(radius);
    col->SetIsTrigger(true);
    return col;
}

// A prankster that stands where it is put (the test moves it).
class StandingMover : public CharacterMover {
public:
    using CharacterMover::CharacterMover;
    // The three hooks are empty, so this mover never changes the position that a test has set.
    void _Init() override {}
    void _Release() override {}
    void _Update() override {}
};

class StandingDitcher : public Ditcher {
    ENGINE_CLASS(StandingDitcher, Ditcher)
protected:
    // Replaces the mover that the base class would use. The unique_ptr hands ownership to the
    // caller, while the transform and animator stay with the game object.
    std::unique_ptr<CharacterMover> _GetMover() override {
        return std::make_unique<StandingMover>(transform(), animator());
    }
};

// Radii of the three detection spheres. Tests fill them by position, as in {16, 6, 1.5}, so the
// order of the fields matters. By default the chase sphere is wider than the first-search one: a
// target at 14 is out of reach of the first but within the second.
struct Volumes {
    float moveToward = 12.0f;
    float chase = 16.0f;
    float catchRadius = 1.5f;
};

// The pointers refer to components that live in the engine's scene; copying or dropping a
// TownHouse does not touch them.
struct TownHouse {
    navtown::House house;
    Building* building = nullptr;
    BellBoard* board = nullptr;
    std::vector<Resident*> residents;
};

// The test town as a scene document, next to this header.
inline std::filesystem::path TownFile() { return std::filesystem::path(__FILE__).parent_path() / "town.json"; }

// Fills the running engine's scene from town.json with the area and layer
// names it uses (the caller resets them).
inline void LoadTownFile() {
    // Both names are in place before Create makes the first component, so a lookup by name during
    // loading can find them.
    engine::NavMesh::SetAreaName(3, "building");
    engine::LayerMask::SetLayerName(kResidentLayer, "Resident");
    nlohmann::json doc;
    std::string error;
    // A failed read or create returns early with the test marked as failed, and the caller still
    // continues, with a scene that may be empty.
    ASSERT_TRUE(engine::SceneDocument::ReadFile(TownFile(), doc, error)) << error;
    engine::DocumentContext context;
    context.file = TownFile().string();
    std::vector<engine::GameObject*> roots;
    ASSERT_TRUE(engine::SceneDocument::Create(doc, context, roots, error)) << error;
}

class TestTown {
public:
    TestTown() {
        engine::NavMesh::SetAreaName(3, "building");
        engine::LayerMask::SetLayerName(kResidentLayer, "Resident");
        navtown::MakeGround(80.0f, 80.0f);
    }
    // Takes back the global names so they do not leak into the next test. The game objects are
    // left to the engine, which has to outlive the town when both sit in one scope.
    ~TestTown() {
        engine::NavMesh::ResetAreas();
        engine::LayerMask::ResetLayerNames();
    }

    // A house at `center` with `residents` occupants; Init is left to the caller.
    TownHouse& AddHouse(const engine::Vector3& center, int residents, const Volumes& volumes = {}) {
        TownHouse h;
        h.house.center = center;
        h.house.width = 8.0f;
        h.house.depth = 8.0f;
        h.house.doorWidth = 2.5f;
        // Numbered by the houses so far, from "House0", which keeps the names of walls, boards and
        // residents apart.
        const std::string tag = "House" + std::to_string(houses_.size());
        navtown::MakeHouse(h.house, tag + "Walls");

        engine::GameObject* boardGo = engine::GameObject::Create(tag + "Board");
        boardGo->transform()->SetPosition(h.house.doorstep(3.0f));
        auto* boardCol = AddTrigger(boardGo, 1.5f);
        h.board = boardGo->AddComponent<BellBoard>();
        Assign(h.board, {{"_type", "BellBoard"}, {"_col", RefTo(1)}}, {boardCol});

        // The board takes reference 1, so residents are numbered from 2, each pushed first and
        // then referred to by the new size.
        std::vector<engine::Object*> refs{h.board};
        nlohmann::json residentRefs = nlohmann::json::array();
        for (int i = 0; i < residents; ++i) {
            // Occupants stand 1.5 apart, at x offsets -1.5, 0 and 1.5 for three. A fourth would be
            // at 3, still within the half width of 4, but a fifth would be at 4.5 and outside the
            // walls.
            Resident* r = MakeResident(tag + "Resident" + std::to_string(i),
                                       center + engine::Vector3(-1.5f + 1.5f * static_cast<float>(i), 0.0f, 1.0f),
                                       volumes);
            h.residents.push_back(r);
            refs.push_back(r);
            residentRefs.push_back(RefTo(static_cast<int>(refs.size())));
        }
        engine::GameObject* buildingGo = engine::GameObject::Create(tag);
        buildingGo->transform()->SetPosition(center);
        h.building = buildingGo->AddComponent<Building>();
        Assign(h.building, {{"_bellBoard", RefTo(1)}, {"_residents", residentRefs}}, refs);
        houses_.push_back(h);
        // The reference stays valid when more houses are added, because push_back on a deque does
        // not move its elements; in a vector it could dangle.
        return houses_.back();
    }

    // Builds a root with the agent and the Resident, plus four children: a body on the resident
    // layer and one sphere per role. The children are created at the origin and parented without
    // keeping a world pose, so they are centred on the resident and move with it. The caller must
    // still run Init, directly or by way of a house.
    Resident* MakeResident(const std::string& name, const engine::Vector3& position, const Volumes& volumes) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        engine::GameObject* body = engine::GameObject::Create(name + "Body");
        body->transform()->SetParent(go->transform(), false);
        body->SetLayer(kResidentLayer);
        AddTrigger(body, 0.5f);
        std::vector<engine::Object*> refs{agent};
        nlohmann::json detectors = nlohmann::json::array();
        // The role text serves twice, as the suffix of the object's name and as the detector's
        // `_type` value, so it has to be a spelling that the field accepts.
        const std::pair<const char*, float> roles[] = {
            {"MoveToward", volumes.moveToward}, {"Chase", volumes.chase}, {"Catch", volumes.catchRadius}};
        for (const auto& [role, radius] : roles) {
            engine::GameObject* d = engine::GameObject::Create(name + role);
            d->transform()->SetParent(go->transform(), false);
            AddTrigger(d, radius);
            auto* detector = d->AddComponent<DitcherDetector>();
            Assign(detector, {{"_type", role}});
            refs.push_back(detector);
            detectors.push_back(RefTo(static_cast<int>(refs.size())));
        }
        // Added last, since its references (agent 1, detectors 2 to 4) must already exist when the
        // fields are assigned.
        auto* resident = go->AddComponent<Resident>();
        Assign(resident, {{"_agent", RefTo(1)}, {"_detectors", detectors}}, refs);
        return resident;
    }

    HidingPlace* AddHidingPlace(const engine::Vector3& position) {
        engine::GameObject* go = engine::GameObject::Create("Hide" + std::to_string(hidingPlaces_.size()));
        go->transform()->SetPosition(position);
        auto* col = AddTrigger(go, 1.5f);
        auto* place = go->AddComponent<HidingPlace>();
        Assign(place, {{"_type", "HidingPlace"}, {"_col", RefTo(1)}}, {col});
        hidingPlaces_.push_back(place);
        return place;
    }

    // The list keeps the order of `points`. The references are to the transforms of the way
    // points, not to their game objects.
    WayPointManager* AddWayPoints(const std::vector<engine::Vector3>& points) {
        std::vector<engine::Object*> refs;
        nlohmann::json list = nlohmann::json::array();
        for (const engine::Vector3& p : points) {
            engine::GameObject* go = engine::GameObject::Create("WayPoint");
            go->transform()->SetPosition(p);
            refs.push_back(go->transform());
            list.push_back(RefTo(static_cast<int>(refs.size())));
        }
        engine::GameObject* go = engine::GameObject::Create("WayPoints");
        auto* manager = go->AddComponent<WayPointManager>();
        Assign(manager, {{"_wayPoints", list}}, refs);
        return manager;
    }

    // A bot facing +z with a bell-board sensor of the given radius (0: none).
    FakePlayer* MakeBot(const std::string& name, const engine::Vector3& position, float sensorRadius = 40.0f) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        // Takes the building area out of the full mask, so a bot finds no route through a house
        // interior, while residents keep their agent's default mask.
        agent->SetAreaMask(engine::NavMesh::AllAreas & ~Resident::BuildingAreaMask());
        auto* body = AddTrigger(go, 0.5f);
        std::vector<engine::Object*> refs{agent, body};
        nlohmann::json detectors = nlohmann::json::array();
        // With radius 0 no sensor is made and `_detectors` is an empty array. Otherwise the sensor
        // is the third reference, after agent and body, which is why the 3 below is fixed.
        if (sensorRadius > 0.0f) {
            engine::GameObject* d = engine::GameObject::Create(name + "Sensor");
            d->transform()->SetParent(go->transform(), false);
            AddTrigger(d, sensorRadius);
            auto* detector = d->AddComponent<PlaceDetector>();
            Assign(detector, {{"_type", "MoveToward"}});
            refs.push_back(detector);
            detectors.push_back(RefTo(3));
        }
        auto* bot = go->AddComponent<FakePlayer>();
        Assign(bot, {{"_agent", RefTo(1)}, {"_col", RefTo(2)}, {"_detectors", detectors}}, refs);
        return bot;
    }

    // A standing prankster that may be stunned at once.
    StandingDitcher* MakeDitcher(const std::string& name, const engine::Vector3& position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* col = AddTrigger(go, 0.5f);
        auto* d = go->AddComponent<StandingDitcher>();
        Assign(d, {{"_col", RefTo(1)}}, {col});
        // Init comes before the flag, so that Init cannot overwrite it. A caller that wants an
        // untouchable prankster sets it back to false afterwards.
        d->Init();
        d->SetCanStun(true);
        return d;
    }

    // Call it once, after the last house and hiding place: those added later are not initialised.
    void InitPlaces() {
        for (TownHouse& h : houses_) h.building->Init();
        for (HidingPlace* p : hidingPlaces_) p->Init();
    }

    // Not const, so that a test can change a house, for example to wrap its board's OnEnter.
    std::deque<TownHouse>& houses() { return houses_; }

private:
    std::deque<TownHouse> houses_;
    std::vector<HidingPlace*> hidingPlaces_;
};

}  // namespace town_test
