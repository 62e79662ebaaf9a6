/*
 * Turns happenings of a round into JSON objects and passes them to the installed sink. The inline
 * hooks in the header test the sink and call the matching Emit method, which starts an object with
 * NewEvent, adds its fields and ends in Send, where time and frame are read. Game objects appear
 * under the short ids of a process-wide roster, which SetRoster fills and ClearRoster empties;
 * lookups change no ids, but they do mark which display names have been told. Json is the ordered
 * variant, so fields come out in the order the code assigns them.
 */
#include "Scripts/GameEvents.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/Building.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Resident/Resident.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* UNKNOWN = "unknown";
// The name the standings show for the player.
constexpr const char* PLAYER_NAME = "Player";

// `named` turns true once the display name has gone out, so later events carry only `who`. A new
// roster starts with it false, and the names are told again.
struct Prankster {
    std::string who;
    bool named = false;
};

// The keys are instance ids rather than pointers, so an entry neither keeps its object alive nor
// dangles when the object is destroyed.
struct Roster {
    std::map<InstanceId, Prankster> pranksters;
    std::map<InstanceId, int> buildings;
    std::map<InstanceId, int> residents;
    // Resident to the number of the building that lists it.
    std::map<InstanceId, int> homes;
};

Roster& TheRoster() {
    static Roster roster;
    return roster;
}

// Lives with an engine, so the scene-load handler it added is never left
// on an engine that is gone.
class SceneWatch : public EngineSystem {
public:
    bool attached = false;
};

// Called from SetSink and again from Send, because a sink may be installed before an engine exists
// or stay installed while the engine is replaced. The flag lives in the engine's own SceneWatch,
// so the handler is added once per engine. The handler goes through GameEvents::Scene and so does
// nothing while no sink is installed.
void WatchScenes() {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    SceneWatch& watch = engine.GetSystem<SceneWatch>();
    if (watch.attached) return;
    watch.attached = true;
    engine.SceneLoadedEvent().Add([](engine::Scene scene, LoadSceneMode) { GameEvents::Scene(scene.buildIndex()); });
}

// Gives JSON null both for a null object and for one that is not in the map, so a reader can't
// tell the two apart.
Json Number(const std::map<InstanceId, int>& ids, const Object* object) {
    if (object == nullptr) return nullptr;
    auto it = ids.find(object->GetInstanceID());
    return it == ids.end() ? Json(nullptr) : Json(it->second);
}

Json BuildingNumber(const Building* building) { return Number(TheRoster().buildings, building); }
Json ResidentNumber(const Resident* resident) { return Number(TheRoster().residents, resident); }

std::string DisplayName(const Ditcher& d) {
    return dynamic_cast<const FakePlayer*>(&d) != nullptr ? EnumName(d.Name()) : std::string(PLAYER_NAME);
}

// The pointer leads into the roster's map and is valid only until SetRoster or ClearRoster
// replaces it; use it at once and don't store it.
Prankster* Find(const Ditcher* d) {
    if (d == nullptr) return nullptr;
    auto& list = TheRoster().pranksters;
    auto it = list.find(d->GetInstanceID());
    return it == list.end() ? nullptr : &it->second;
}

// Adds "who" and, on a prankster's first mention, its display name.
void PutWho(Json& event, const char* key, const Ditcher* d) {
    Prankster* p = Find(d);
    event[key] = p != nullptr ? p->who : UNKNOWN;
    // Example: the first score of bot2 carries "who": "bot2" and a "name", the next one only
    // "who". A prankster outside the roster never gets a name.
    if (p != nullptr && !p->named) {
        p->named = true;
        event["name"] = DisplayName(*d);
    }
}

// Adds "order" and "scores", best first, and the names of pranksters first
// mentioned here (a standings list can name several at once).
void PutStandings(Json& event, const std::vector<Ref<Ditcher>>& order) {
    Json who = Json::array();
    Json scores = Json::array();
    Json names = Json::object();
    for (const Ref<Ditcher>& ref : order) {
        const Ditcher* d = ref.get();
        Prankster* p = Find(d);
        who.push_back(p != nullptr ? p->who : UNKNOWN);
        // A null reference still adds "unknown" and 0, which keeps both arrays the same length:
        // entry i of "scores" belongs to entry i of "order".
        scores.push_back(d != nullptr ? d->Score() : 0);
        // Find returns null for a null `d`, so a non-null `p` also means `d` can be dereferenced
        // below.
        if (p != nullptr && !p->named) {
            p->named = true;
            names[p->who] = DisplayName(*d);
        }
    }
    event["order"] = std::move(who);
    event["scores"] = std::move(scores);
    // Left out when everyone listed has been named before, so readers must treat "names" as
    // optional.
    if (!names.empty()) event["names"] = std::move(names);
}

// A JSON string can't be built from a null char pointer, so no state has to become JSON null here.
Json StateName(const char* name) { return name != nullptr ? Json(name) : Json(nullptr); }

Json NewEvent(const char* ev) {
    Json event = Json::object();
    event["ev"] = ev;
    return event;
}

// The last step of every Emit method. Without a current engine the event still goes out, with time
// and frame both 0.
void Send(const Json& event) {
    GameEventSink* sink = GameEvents::Sink();
    if (sink == nullptr) return;
    WatchScenes();
    double t = 0.0;
    int frame = 0;
    if (Engine::HasCurrent()) {
        t = Time::timeSinceLevelLoadAsDouble();
        frame = Time::frameCount();
    }
    sink->OnGameEvent(t, frame, event);
}

}  // namespace

// The sink is not owned. Passing null stops the events, but a scene handler already added stays on
// its engine and is silenced by the sink test in Scene.
void GameEvents::SetSink(GameEventSink* sink) {
    _sink = sink;
    if (sink != nullptr) WatchScenes();
}

void GameEvents::SetRoster(const PlayableCharacter* player, const std::vector<Ref<FakePlayer>>& bots,
                           const std::vector<Ref<Building>>& buildings) {
    // The new roster is built aside and replaces the old one in one move at the end, so no ids of
    // an earlier round remain.
    Roster roster;
    if (player != nullptr) roster.pranksters[player->GetInstanceID()] = {"player"};
    int botNumber = 0;
    for (const Ref<FakePlayer>& ref : bots) {
        // Counted before the null test, so a number is the position in the list: with an empty
        // second slot the bots are bot1 and bot3. Building numbers below work the same way.
        ++botNumber;
        const FakePlayer* bot = ref.get();
        if (bot != nullptr) roster.pranksters[bot->GetInstanceID()] = {"bot" + std::to_string(botNumber)};
    }
    int buildingNumber = 0;
    int residentNumber = 0;
    for (const Ref<Building>& ref : buildings) {
        ++buildingNumber;
        const Building* building = ref.get();
        if (building == nullptr) continue;
        roster.buildings.emplace(building->GetInstanceID(), buildingNumber);
        for (const Ref<Resident>& resident : building->Residents()) {
            if (!resident) continue;
            // Empty slots are skipped before counting, so unlike bots and buildings they use up no
            // number. emplace keeps the first entry for a resident listed twice: one listed first
            // in building 1 as number 1 and then again in building 2 keeps number 1 and home 1,
            // while number 2 is spent.
            roster.residents.emplace(resident->GetInstanceID(), ++residentNumber);
            roster.homes.emplace(resident->GetInstanceID(), buildingNumber);
        }
    }
    TheRoster() = std::move(roster);
}

// Events sent after this still go out, but with "unknown" for pranksters and null for buildings
// and residents.
void GameEvents::ClearRoster() { TheRoster() = Roster(); }

void GameEvents::EmitScene(int index) {
    Json e = NewEvent("scene");
    e["index"] = index;
    Send(e);
}

void GameEvents::EmitRoundStart(int stage, int scene) {
    Json e = NewEvent("round_start");
    e["stage"] = stage;
    e["scene"] = scene;
    Send(e);
}

void GameEvents::EmitPlay() { Send(NewEvent("play")); }

void GameEvents::EmitRoundEnd(const std::vector<Ref<Ditcher>>& standings, int playerScore, int stageBefore,
                              int stageAfter, int scoreBefore, int scoreAfter) {
    Json e = NewEvent("round_end");
    PutStandings(e, standings);
    e["player_score"] = playerScore;
    e["stage_before"] = stageBefore;
    e["stage_after"] = stageAfter;
    e["score_before"] = scoreBefore;
    e["score_after"] = scoreAfter;
    Send(e);
}

// "who" changes its type with "kind": a number for a resident, a string id for a prankster. A
// reader has to look at "kind" before using it.
void GameEvents::EmitBoard(const CharacterBase* who, const Building* building, bool closed, int worth, int paid) {
    Json e = NewEvent("board");
    if (const auto* resident = dynamic_cast<const Resident*>(who)) {
        e["who"] = ResidentNumber(resident);
        e["kind"] = "resident";
    } else if (const auto* ditcher = dynamic_cast<const Ditcher*>(who)) {
        PutWho(e, "who", ditcher);
        e["kind"] = dynamic_cast<const FakePlayer*>(ditcher) != nullptr ? "bot" : "player";
    } else {
        // A null `who` ends up here as well, since dynamic_cast of a null pointer gives null.
        e["who"] = nullptr;
        e["kind"] = UNKNOWN;
    }
    e["building"] = BuildingNumber(building);
    e["closed"] = closed;
    e["worth"] = worth;
    e["paid"] = paid;
    Send(e);
}

void GameEvents::EmitScore(const Ditcher* who, int amount, int score) {
    Json e = NewEvent("score");
    PutWho(e, "who", who);
    e["amount"] = amount;
    e["score"] = score;
    Send(e);
}

void GameEvents::EmitDoor(const Building* building, bool open, int worth) {
    Json e = NewEvent("door");
    e["building"] = BuildingNumber(building);
    e["open"] = open;
    e["worth"] = worth;
    Send(e);
}

void GameEvents::EmitHome(const Building* building, const Resident* resident, int worth) {
    Json e = NewEvent("home");
    e["building"] = BuildingNumber(building);
    e["resident"] = ResidentNumber(resident);
    e["worth"] = worth;
    Send(e);
}

void GameEvents::EmitResidentState(const Resident* resident, const char* from, const char* to) {
    Json e = NewEvent("resident");
    e["resident"] = ResidentNumber(resident);
    // From the roster: a resident is set up before it learns its building.
    e["building"] = Number(TheRoster().homes, resident);
    e["from"] = StateName(from);
    e["to"] = StateName(to);
    Send(e);
}

void GameEvents::EmitCatch(const Resident* resident, const Ditcher* target) {
    Json e = NewEvent("catch");
    e["resident"] = ResidentNumber(resident);
    PutWho(e, "target", target);
    Send(e);
}

void GameEvents::EmitResults(const std::vector<Ref<Ditcher>>& standings, int playerRank) {
    Json e = NewEvent("results");
    PutStandings(e, standings);
    e["player_rank"] = playerRank;
    Send(e);
}

// `phase` and `cause` are stored directly, without StateName, so they must not be null. "by" is
// absent when no other prankster is passed, but "unknown" when one is passed that the roster
// doesn't list.
void GameEvents::EmitStun(const Ditcher* who, const char* phase, const char* cause, const Ditcher* by) {
    Json e = NewEvent("stun");
    PutWho(e, "who", who);
    e["phase"] = phase;
    e["cause"] = cause;
    if (by != nullptr) PutWho(e, "by", by);
    Send(e);
}

// A null `target` is allowed and gives a null "building", as does one outside the roster.
void GameEvents::EmitBotState(const FakePlayer* bot, const char* from, const char* to, const Building* target,
                              int minScore) {
    Json e = NewEvent("bot");
    PutWho(e, "who", bot);
    e["from"] = StateName(from);
    e["to"] = StateName(to);
    e["building"] = BuildingNumber(target);
    e["min_score"] = minScore;
    Send(e);
}

void GameEvents::EmitRanking(const std::vector<Ref<Ditcher>>& order, int playerRank) {
    Json e = NewEvent("ranking");
    PutStandings(e, order);
    e["player_rank"] = playerRank;
    Send(e);
}
