#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/EventSink.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class Building;
class Ditcher;
class Resident;
class Stage;

namespace ringaway_app {

// Tells a sink what happens in a round, one JSON object per event, for as
// long as it lives: it listens to the game's events and to the scene loads of
// every engine it sees running. Pranksters are "player" and "bot1".."bot4"
// (the stage's bot list order); buildings are numbered from 1 in the stage's
// list order, residents from 1 walking those buildings' resident lists.
// Everything is keyed by instance id; objects outside the roster are
// "unknown" (pranksters) or null (buildings, residents).
class EventReporter {
public:
    // A stage already set up when the reporter starts gives it its roster.
    explicit EventReporter(EventSink& sink);
    ~EventReporter();
    EventReporter(const EventReporter&) = delete;
    EventReporter& operator=(const EventReporter&) = delete;

    // The scene with this build index has been loaded.
    void OnScene(int index);

private:
    struct Prankster {
        std::string who;
        bool named = false;
    };
    struct Roster {
        std::map<engine::InstanceId, Prankster> pranksters;
        std::map<engine::InstanceId, int> buildings;
        std::map<engine::InstanceId, int> residents;
        // Resident to the number of the building that lists it.
        std::map<engine::InstanceId, int> homes;
    };

    template <class Event, class Handler>
    void Listen(Event& event, Handler handler);
    void SetRoster(const Stage& stage);
    void WatchScenes();
    void Send(const nlohmann::ordered_json& event);

    Prankster* Find(const Ditcher* d);
    void PutWho(nlohmann::ordered_json& event, const char* key, const Ditcher* d);
    void PutStandings(nlohmann::ordered_json& event, const std::vector<engine::Ref<Ditcher>>& order);
    nlohmann::ordered_json BuildingNumber(const Building* building) const;
    nlohmann::ordered_json ResidentNumber(const Resident* resident) const;

    EventSink& _sink;
    Roster _roster;
    std::vector<std::function<void()>> _unlisten;
    // What the engines' scene watches hold on to: empty once this is gone.
    std::shared_ptr<EventReporter*> _self;
};

}  // namespace ringaway_app
