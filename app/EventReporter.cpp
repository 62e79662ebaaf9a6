/*
 * Turns the game's events and the engine's scene loads into JSON objects and hands them to a sink.
 * The constructor subscribes a handler per event through Listen; apart from the one that takes the
 * roster, each builds its object and passes it to Send, which adds the clock and calls the sink at
 * once. Objects are named by the current roster, which SetRoster replaces whole when a stage
 * reports its roster ready, so one met before that comes out as unknown or null. The destructor
 * undoes the subscriptions.
 */
#include "app/EventReporter.h"

#include <nlohmann/json.hpp>

#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Resident/Resident.h"
#include "Scripts/Stage.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;
using Json = nlohmann::ordered_json;

namespace ringaway_app {

namespace {

constexpr const char* UNKNOWN = "unknown";

// Lives with an engine and tells its scene loads to the reporters watching
// it, so no handler is ever left on an engine that is gone.
class SceneWatch : public EngineService {
public:
    // Set once the engine's load event has its single handler; later reporters only join the list.
    bool attached = false;
    // Weak links to a cell holding the reporter's address: the reporter is the cell's lasting
    // owner, so a link expires when the reporter dies.
    std::vector<std::weak_ptr<EventReporter*>> reporters;
};

// A null object, or one missing from the map, gives JSON null rather than an error, so the event
// is still sent.
Json Number(const std::map<InstanceId, int>& ids, const Object* object) {
    if (object == nullptr) return nullptr;
    auto it = ids.find(object->GetInstanceID());
    return it == ids.end() ? Json(nullptr) : Json(it->second);
}

template <class T>
Json StateName(const StateBase<T>* state) {
    return state != nullptr ? Json(state->Name()) : Json(nullptr);
}

const char* PhaseName(Ditcher::StunPhase phase) {
    switch (phase) {
        case Ditcher::StunPhase::Begin: return "begin";
        case Ditcher::StunPhase::Free: return "free";
        case Ditcher::StunPhase::Stunnable: return "stunnable";
    }
    return UNKNOWN;
}

const char* CauseName(Ditcher::StunCause cause) {
    switch (cause) {
        case Ditcher::StunCause::Bump: return "bump";
        case Ditcher::StunCause::Catch: return "catch";
    }
    return UNKNOWN;
}

// The ordered JSON type keeps insertion order, so setting ev here puts it ahead of the fields
// added later.
Json NewEvent(const char* ev) {
    Json event = Json::object();
    event["ev"] = ev;
    return event;
}

}  // namespace

template <class Event, class Handler>
void EventReporter::Listen(Event& event, Handler handler) {
    // The token is kept for taking the handler off again. The event is captured by reference, so
    // it must outlive the reporter.
    const auto token = event.Add(std::move(handler));
    _unlisten.push_back([&event, token] { event.Remove(token); });
}

EventReporter::EventReporter(EventSink& sink) : _sink(sink), _self(std::make_shared<EventReporter*>(this)) {
    Listen(Stage::RosterReady, [this](const Stage& stage) { SetRoster(stage); });
    Listen(Stage::RoundStarted, [this](int stage, int scene) {
        Json e = NewEvent("round_start");
        e["stage"] = stage;
        e["scene"] = scene;
        Send(e);
    });
    Listen(Stage::PlayStarted, [this] { Send(NewEvent("play")); });
    Listen(Stage::RoundEnded, [this](const Stage::RoundEnd& end) {
        Json e = NewEvent("round_end");
        PutStandings(e, end.standings);
        e["player_score"] = end.playerScore;
        e["stage_before"] = end.stageBefore;
        e["stage_after"] = end.stageAfter;
        e["score_before"] = end.scoreBefore;
        e["score_after"] = end.scoreAfter;
        Send(e);
    });
    Listen(Stage::ResultsShown, [this](const std::vector<Ref<Ditcher>>& standings, int playerRank) {
        Json e = NewEvent("results");
        PutStandings(e, standings);
        e["player_rank"] = playerRank;
        Send(e);
    });
    Listen(Stage::RankingChanged, [this](const std::vector<Ref<Ditcher>>& order, int playerRank) {
        Json e = NewEvent("ranking");
        PutStandings(e, order);
        e["player_rank"] = playerRank;
        Send(e);
    });
    // A toucher is tried as a resident first, then as a Ditcher; among those, one that is a
    // FakePlayer is a bot and any other is the player.
    Listen(BellBoard::Touched, [this](const BellBoard::Touch& touch) {
        Json e = NewEvent("board");
        if (const auto* resident = dynamic_cast<const Resident*>(touch.who)) {
            e["who"] = ResidentNumber(resident);
            e["kind"] = "resident";
        } else if (const auto* ditcher = dynamic_cast<const Ditcher*>(touch.who)) {
            PutWho(e, "who", ditcher);
            e["kind"] = dynamic_cast<const FakePlayer*>(ditcher) != nullptr ? "bot" : "player";
        } else {
            e["who"] = nullptr;
            e["kind"] = UNKNOWN;
        }
        e["building"] = BuildingNumber(touch.building);
        e["closed"] = touch.closed;
        e["worth"] = touch.worth;
        e["paid"] = touch.paid;
        Send(e);
    });
    Listen(Ditcher::Scored, [this](const Ditcher& who, int amount) {
        Json e = NewEvent("score");
        PutWho(e, "who", &who);
        e["amount"] = amount;
        e["score"] = who.Score();
        Send(e);
    });
    Listen(Ditcher::Stunned,
           [this](const Ditcher& who, Ditcher::StunPhase phase, Ditcher::StunCause cause, const Ditcher* by) {
               Json e = NewEvent("stun");
               PutWho(e, "who", &who);
               e["phase"] = PhaseName(phase);
               e["cause"] = CauseName(cause);
               // Left out, not null, when nobody is given as the cause.
               if (by != nullptr) PutWho(e, "by", by);
               Send(e);
           });
    Listen(Building::DoorChanged, [this](const Building& building, bool open) {
        Json e = NewEvent("door");
        e["building"] = BuildingNumber(&building);
        e["open"] = open;
        e["worth"] = building.Score();
        Send(e);
    });
    Listen(Building::ResidentHome, [this](const Building& building, const Resident* resident) {
        Json e = NewEvent("home");
        e["building"] = BuildingNumber(&building);
        e["resident"] = ResidentNumber(resident);
        e["worth"] = building.Score();
        Send(e);
    });
    Listen(Resident::StateChanged, [this](const Resident& resident, const StateBase<Resident>* from, const StateBase<Resident>* to) {
        Json e = NewEvent("resident");
        e["resident"] = ResidentNumber(&resident);
        // From the roster: a resident is set up before it learns its building.
        e["building"] = Number(_roster.homes, &resident);
        e["from"] = StateName(from);
        e["to"] = StateName(to);
        Send(e);
    });
    Listen(Resident::Caught, [this](const Resident& resident, const Ditcher& target) {
        Json e = NewEvent("catch");
        e["resident"] = ResidentNumber(&resident);
        PutWho(e, "target", &target);
        Send(e);
    });
    Listen(FakePlayer::StateChanged, [this](const FakePlayer& bot, const StateBase<FakePlayer>* from, const StateBase<FakePlayer>* to) {
        const BellBoard* target = bot.Target();
        Json e = NewEvent("bot");
        PutWho(e, "who", &bot);
        e["from"] = StateName(from);
        e["to"] = StateName(to);
        // A bot without a target gets a null building.
        e["building"] = BuildingNumber(target != nullptr ? target->OwnerBuilding() : nullptr);
        e["min_score"] = bot.MinScore();
        Send(e);
    });
    // RosterReady may have fired before this reporter began to listen, so a stage already there is
    // read directly; otherwise its pranksters would stay unknown until the next roster.
    if (Engine::HasCurrent()) {
        if (const Stage* stage = Object::FindObjectOfType<Stage>()) SetRoster(*stage);
    }
    WatchScenes();
}

EventReporter::~EventReporter() {
    // The handlers captured this, so they must go before the members do. _self dies with the
    // members and lets the scene watches' links expire.
    for (const auto& unlisten : _unlisten) unlisten();
}

void EventReporter::OnScene(int index) {
    Json e = NewEvent("scene");
    e["index"] = index;
    Send(e);
}

void EventReporter::SetRoster(const Stage& stage) {
    // Filled aside and moved in whole: ids of the previous stage are dropped, and the named flags
    // start afresh, so display names are told again for a new roster.
    Roster roster;
    if (const PlayableCharacter* player = stage.Player()) roster.pranksters[player->GetInstanceID()] = {"player"};
    int botNumber = 0;
    for (const Ref<FakePlayer>& ref : stage.FakePlayers()) {
        // Counted even when the reference is empty, so the numbers follow list positions: with the
        // second of three bots gone, the others are still bot1 and bot3.
        ++botNumber;
        if (const FakePlayer* bot = ref.get()) roster.pranksters[bot->GetInstanceID()] = {"bot" + std::to_string(botNumber)};
    }
    int buildingNumber = 0;
    int residentNumber = 0;
    for (const Ref<Building>& ref : stage.Buildings()) {
        ++buildingNumber;
        const Building* building = ref.get();
        if (building == nullptr) continue;
        roster.buildings.emplace(building->GetInstanceID(), buildingNumber);
        for (const Ref<Resident>& resident : building->Residents()) {
            if (!resident) continue;
            // Unlike buildings, empty entries take no number: two residents in building 1 and one
            // in building 3 become 1, 2 and 3, with homes 1, 1 and 3.
            roster.residents.emplace(resident->GetInstanceID(), ++residentNumber);
            roster.homes.emplace(resident->GetInstanceID(), buildingNumber);
        }
    }
    _roster = std::move(roster);
}

// Called at construction and again from Send, because an engine may start, or be replaced, after
// the reporter does. Repeated calls for one engine change nothing: the attached flag keeps the
// load handler single, and the search below finds a reporter already listed.
void EventReporter::WatchScenes() {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    SceneWatch& watch = engine.GetService<SceneWatch>();
    if (!watch.attached) {
        watch.attached = true;
        engine.scenes().LoadedEvent().Add([&watch](engine::Scene scene, LoadSceneMode) {
            // Copied: a reporter may come or go while the load is told.
            const std::vector<std::weak_ptr<EventReporter*>> reporters = watch.reporters;
            for (const auto& link : reporters) {
                if (const auto reporter = link.lock()) (*reporter)->OnScene(scene.buildIndex());
            }
        });
    }
    for (const auto& link : watch.reporters) {
        if (link.lock() == _self) return;
    }
    // Clears out links of reporters gone since, so the list does not keep growing as reporters
    // come and go.
    std::erase_if(watch.reporters, [](const auto& link) { return link.expired(); });
    watch.reporters.push_back(_self);
}

void EventReporter::Send(const Json& event) {
    WatchScenes();
    // Without a running engine there is no clock to read, so the event goes out at time 0 and
    // frame 0.
    double t = 0.0;
    int frame = 0;
    if (Engine::HasCurrent()) {
        t = Time::timeSinceLevelLoadAsDouble();
        frame = Time::frameCount();
    }
    _sink.OnGameEvent(t, frame, event);
}

Json EventReporter::BuildingNumber(const Building* building) const { return Number(_roster.buildings, building); }

Json EventReporter::ResidentNumber(const Resident* resident) const { return Number(_roster.residents, resident); }

// The pointer leads into the roster so that callers can set named; it is good until SetRoster
// replaces the roster.
EventReporter::Prankster* EventReporter::Find(const Ditcher* d) {
    if (d == nullptr) return nullptr;
    auto it = _roster.pranksters.find(d->GetInstanceID());
    return it == _roster.pranksters.end() ? nullptr : &it->second;
}

// Adds "who" and, on a prankster's first mention, its display name.
void EventReporter::PutWho(Json& event, const char* key, const Ditcher* d) {
    Prankster* p = Find(d);
    // A prankster outside the roster is written as unknown, without a name.
    event[key] = p != nullptr ? p->who : UNKNOWN;
    if (p != nullptr && !p->named) {
        p->named = true;
        event["name"] = d->DisplayName();
    }
}

// Adds "order" and "scores", best first, and the names of pranksters first
// mentioned here (a standings list can name several at once).
void EventReporter::PutStandings(Json& event, const std::vector<Ref<Ditcher>>& order) {
    Json who = Json::array();
    Json scores = Json::array();
    Json names = Json::object();
    // Each entry adds to both arrays, an empty reference as unknown with score 0, so a score
    // stands at the same position as its owner.
    for (const Ref<Ditcher>& ref : order) {
        const Ditcher* d = ref.get();
        Prankster* p = Find(d);
        who.push_back(p != nullptr ? p->who : UNKNOWN);
        scores.push_back(d != nullptr ? d->Score() : 0);
        if (p != nullptr && !p->named) {
            p->named = true;
            names[p->who] = d->DisplayName();
        }
    }
    event["order"] = std::move(who);
    event["scores"] = std::move(scores);
    if (!names.empty()) event["names"] = std::move(names);
}

}  // namespace ringaway_app
