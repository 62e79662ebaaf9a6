#pragma once

#include <vector>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/IngameView.h"
#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView.h"
#include "Scripts/BehaviourBase.h"
#include "Scripts/Building.h"
#include "Scripts/FakePlayer/FakePlayer.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Tracker.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/TextLabel.h"

// Runs one round of a stage scene: countdown, round clock, first touch,
// camera easing while the player runs or stands, and the stored progress.
class Stage : public BehaviourBase {
    ENGINE_CLASS(Stage, BehaviourBase)
public:
    // The end of a round: the final standings, best first, and the stored
    // progress before and after.
    struct RoundEnd {
        const std::vector<engine::Ref<Ditcher>>& standings;
        int playerScore = 0;
        int stageBefore = 0;
        int stageAfter = 0;
        int scoreBefore = 0;
        int scoreAfter = 0;
    };

    // What happens in a round, for whoever watches it.
    // The set-up begins: the lists are read, nobody in them is initialised yet.
    static inline engine::Event<const Stage&> RosterReady;
    // "GO!": the stored stage number being played and the scene's build index.
    static inline engine::Event<int, int> RoundStarted;
    // The player's first touch: play begins.
    static inline engine::Event<> PlayStarted;
    // Every refresh of the standings: best first, and the player's rank.
    static inline engine::Event<const std::vector<engine::Ref<Ditcher>>&, int> RankingChanged;
    // The progress is stored; the results follow.
    static inline engine::Event<const RoundEnd&> RoundEnded;
    // The results screen opens: the standings and the player's rank.
    static inline engine::Event<const std::vector<engine::Ref<Ditcher>>&, int> ResultsShown;

    // Plain pass-throughs to this component's routine start and stop.
    engine::Coroutine Coroutine(engine::Routine routine) { return StartCoroutine(std::move(routine)); }
    void CancelCoroutine(const engine::Coroutine& handle) { StopCoroutine(handle); }

    bool IsStarted() const { return _isStarted; }
    bool IsPlaying() const { return _isPlaying; }
    float RoundTimer() const { return _roundTimer; }
    const std::vector<engine::Ref<Ditcher>>& Ranking() const { return _ranking; }
    PlayableCharacter* Player() const { return _playableCharacter.get(); }
    const std::vector<engine::Ref<FakePlayer>>& FakePlayers() const { return _fakePlayers; }
    const std::vector<engine::Ref<Building>>& Buildings() const { return _buildings; }
    float CamMovingRadSpeed() const { return _camMovingRadSpeed; }
    float CamMovingElevationSpeed() const { return _camMovingElevationSpeed; }
    // Runs the clock out: the round ends on the next frame as when time is up.
    // Nothing before "GO!" or after the end.
    void EndRoundNow();

    void VisitOwnFields(engine::FieldVisitor& v);
    void Start() override;
    void Update() override;

private:
    engine::Routine Co_StartStage();
    void StartPlay();
    void FinishPlay();
    void EaseCamera(PlayableCharacter& player, Tracker& tracker);
    void SetClockVisible(bool visible);

    // Roster, ranking and results steps; they slot in at the marked points.
    void SetNavigatorHost();
    void InitRoster();
    void ShowRanking();
    void ShowNavigator();
    void ClearNavigator();
    void CloseRanking();
    void ShowResult();
    void RefreshRanking();
    engine::Routine Co_ShowResult();

    engine::Ref<PlayableCharacter> _playableCharacter;
    std::vector<engine::Ref<FakePlayer>> _fakePlayers;
    std::vector<engine::Ref<Building>> _buildings;
    engine::Ref<Tarvick::Field::IngameView> _rankView;
    engine::Ref<Tarvick::Field::RankingView> _finishRankView;
    // The standings, best first; rebuilt on every refresh.
    std::vector<engine::Ref<Ditcher>> _ranking;
    int _playerRank = 1;
    engine::Ref<Tracker> _playerTracker;
    std::vector<engine::Ref<HidingPlace>> _hidingPlaces;
    float _stopRad = 12.5f;
    float _runRad = 25.0f;
    float _stopElevation = 45.0f;
    float _runElevation = 15.0f;
    float _camMovingTime = 3.5f;
    bool _isStarted = false;
    float _camMovingRadSpeed = 0.0f;
    float _camMovingElevationSpeed = 0.0f;
    engine::Ref<engine::TextLabel> _startTimerTmp;
    engine::Ref<engine::TextLabel> _timerTmp;
    float _roundDuration = 180.0f;
    float _roundTimer = 180.0f;
    bool _isPlaying = false;
};
