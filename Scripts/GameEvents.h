#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"

class Building;
class CharacterBase;
class Ditcher;
class FakePlayer;
class PlayableCharacter;
class Resident;

// Receives the round's events, one object per event: "ev" first, then its
// fields. `t` is the scene's scaled time, `frame` the engine's frame count.
class GameEventSink {
public:
    virtual ~GameEventSink() = default;
    virtual void OnGameEvent(double t, int frame, const nlohmann::ordered_json& event) = 0;
};

// What happens in a round, told to an optional process-wide sink. With no sink
// every hook is one pointer test. Pranksters are "player" and "bot1".."bot4"
// (the stage's bot list order); buildings are numbered from 1 in the stage's
// list order, residents from 1 walking those buildings' resident lists.
// Everything is keyed by instance id; objects outside the roster are
// "unknown" (pranksters) or null (buildings, residents).
class GameEvents {
public:
    // Installs `sink` (nullptr: none); the sink must outlive its installation.
    // Also starts reporting the running engine's scene loads.
    static void SetSink(GameEventSink* sink);
    static GameEventSink* Sink() { return _sink; }
    static bool IsOn() { return _sink != nullptr; }

    // The round's ids; kept with logging off too, so a sink installed later
    // still names everything.
    static void SetRoster(const PlayableCharacter* player, const std::vector<engine::Ref<FakePlayer>>& bots,
                          const std::vector<engine::Ref<Building>>& buildings);
    static void ClearRoster();

    static void Scene(int index) {
        if (_sink) EmitScene(index);
    }
    static void RoundStart(int stage, int scene) {
        if (_sink) EmitRoundStart(stage, scene);
    }
    // The player's first touch: play begins.
    static void Play() {
        if (_sink) EmitPlay();
    }
    // `standings`: the final order, best first, with the scores at the end.
    static void RoundEnd(const std::vector<engine::Ref<Ditcher>>& standings, int playerScore, int stageBefore,
                         int stageAfter, int scoreBefore, int scoreAfter) {
        if (_sink) EmitRoundEnd(standings, playerScore, stageBefore, stageAfter, scoreBefore, scoreAfter);
    }
    // The results screen opens: the final order with the scores its cards read now.
    static void Results(const std::vector<engine::Ref<Ditcher>>& standings, int playerRank) {
        if (_sink) EmitResults(standings, playerRank);
    }
    static void Board(const CharacterBase* who, const Building* building, bool closed, int worth, int paid) {
        if (_sink) EmitBoard(who, building, closed, worth, paid);
    }
    static void Score(const Ditcher* who, int amount, int score) {
        if (_sink) EmitScore(who, amount, score);
    }
    static void Door(const Building* building, bool open, int worth) {
        if (_sink) EmitDoor(building, open, worth);
    }
    static void Home(const Building* building, const Resident* resident, int worth) {
        if (_sink) EmitHome(building, resident, worth);
    }
    // State names are null for no state.
    static void ResidentState(const Resident* resident, const char* from, const char* to) {
        if (_sink) EmitResidentState(resident, from, to);
    }
    static void Catch(const Resident* resident, const Ditcher* target) {
        if (_sink) EmitCatch(resident, target);
    }
    // phase: "begin", "free" or "stunnable"; cause: "bump" or "catch"; `by`:
    // the other prankster of a bump, told with "begin".
    static void Stun(const Ditcher* who, const char* phase, const char* cause, const Ditcher* by = nullptr) {
        if (_sink) EmitStun(who, phase, cause, by);
    }
    static void BotState(const FakePlayer* bot, const char* from, const char* to, const Building* target,
                         int minScore) {
        if (_sink) EmitBotState(bot, from, to, target, minScore);
    }
    static void Ranking(const std::vector<engine::Ref<Ditcher>>& order, int playerRank) {
        if (_sink) EmitRanking(order, playerRank);
    }

private:
    static void EmitScene(int index);
    static void EmitRoundStart(int stage, int scene);
    static void EmitPlay();
    static void EmitRoundEnd(const std::vector<engine::Ref<Ditcher>>& standings, int playerScore, int stageBefore,
                             int stageAfter, int scoreBefore, int scoreAfter);
    static void EmitResults(const std::vector<engine::Ref<Ditcher>>& standings, int playerRank);
    static void EmitBoard(const CharacterBase* who, const Building* building, bool closed, int worth, int paid);
    static void EmitScore(const Ditcher* who, int amount, int score);
    static void EmitDoor(const Building* building, bool open, int worth);
    static void EmitHome(const Building* building, const Resident* resident, int worth);
    static void EmitResidentState(const Resident* resident, const char* from, const char* to);
    static void EmitCatch(const Resident* resident, const Ditcher* target);
    static void EmitStun(const Ditcher* who, const char* phase, const char* cause, const Ditcher* by);
    static void EmitBotState(const FakePlayer* bot, const char* from, const char* to, const Building* target,
                             int minScore);
    static void EmitRanking(const std::vector<engine::Ref<Ditcher>>& order, int playerRank);

    static inline GameEventSink* _sink = nullptr;
};
