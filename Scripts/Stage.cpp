/*
 * Runs one timed round from the countdown to the results. Start prepares the player and roster and
 * launches the countdown coroutine, which sets _isStarted; from then on Update runs the clock,
 * waits for the first press and eases the camera. When the clock falls below zero, FinishPlay
 * closes the round, stores the progress and starts the results coroutine. _isStarted marks a
 * running clock, _isPlaying the time since the first press, and _ranking with _playerRank carries
 * the latest standings to events and views.
 */
#include "Scripts/Stage.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <list>

#include "Scripts/GameCheats.h"
#include "Scripts/Guide.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/SceneManager.h"
#include "engine/core/YieldInstructions.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "ostrel/Navigator/NavigatorUnit_FakePlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

ENGINE_COMPONENT(Stage)

using namespace engine;
using Ostrel::Common::Navigator::ENavigator;
using Ostrel::Common::Navigator::GlobalNavigator;
using Ostrel::Common::Navigator::NavigatorUnit_FakePlayer;

namespace {

// An integer with at least two digits, sign first, as the "D2" format writes it.
std::string D2(int value) {
    // The padding is done on the bare digits and the sign added last: 5 gives "05", 125 stays
    // "125" and -5 gives "-05".
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

void SetObjectActive(Component* component, bool active) {
    if (component != nullptr) component->gameObject()->SetActive(active);
}

// The navigator has one arrow slot per bot, FakePlayer1 to FakePlayer4.
constexpr int NAVIGATOR_BOT_SLOTS = 4;

// Loads the boot scene; shared by every round's results screen.
const std::function<void()>& CloseResultAction() {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const std::function<void()> action = [] { SceneManager::LoadScene(0); };
    return action;
}

// Keeps order and length, so a destroyed entry becomes a null pointer in its place.
std::vector<Ditcher*> Raw(const std::vector<Ref<Ditcher>>& list) {
    std::vector<Ditcher*> out;
    out.reserve(list.size());
    for (const Ref<Ditcher>& d : list) out.push_back(d.get());
    return out;
}

}  // namespace

void Stage::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_playableCharacter", _playableCharacter);
    Field(v, "_fakePlayers", _fakePlayers);
    Field(v, "_buildings", _buildings);
    Field(v, "_rankView", _rankView);
    Field(v, "_finishRankView", _finishRankView);
    Field(v, "_playerTracker", _playerTracker);
    Field(v, "_hidingPlaces", _hidingPlaces);
    Field(v, "_stopRad", _stopRad);
    Field(v, "_runRad", _runRad);
    Field(v, "_stopElevation", _stopElevation);
    Field(v, "_runElevation", _runElevation);
    Field(v, "_camMovingTime", _camMovingTime);
    Field(v, "_startTimerTmp", _startTimerTmp);
    Field(v, "_timerTmp", _timerTmp);
    Field(v, "_roundDuration", _roundDuration);
}

void Stage::Start() {
    SetNavigatorHost();
    _isStarted = false;
    if (_camMovingTime > 0.0f) {
        // Speeds are distance over time, so radius and elevation both need _camMovingTime for the
        // full way: from 10 to 14 in 2 s is 2 per second.
        _camMovingRadSpeed = std::abs(_stopRad - _runRad) / _camMovingTime;
        _camMovingElevationSpeed = std::abs(_stopElevation - _runElevation) / _camMovingTime;
    } else {
        Debug::LogError("[Stage - Start] _camMovingTime must be greater than 0; the camera will not ease");
        _camMovingRadSpeed = 0.0f;
        _camMovingElevationSpeed = 0.0f;
    }

    if (PlayableCharacter* player = _playableCharacter.get()) {
        player->Init();
        player->SetIsMovable(false);
        if (player->_rtf) player->_rtf->gameObject()->SetActive(false);
    } else {
        Debug::LogError("[Stage - Start] _playableCharacter is not set");
    }
    StoredProgress::Check();
    InitRoster();
    SetClockVisible(false);
    StartCoroutine(Co_StartStage());
}

void Stage::SetClockVisible(bool visible) {
    if (!_timerTmp) return;
    if (Transform* panel = _timerTmp->transform()->parent()) panel->gameObject()->SetActive(visible);
}

// One timer runs down through all the steps, so a frame that overshoots one step shortens the
// next. Control passes to the player at 0.5, about 3 s after the start.
Routine Stage::Co_StartStage() {
    float timer = 3.5f;
    while (timer > 2.5f) {
        timer -= Time::deltaTime();
        co_yield nullptr;
    }
    if (_startTimerTmp) _startTimerTmp->SetText("2");
    while (timer > 1.5f) {
        timer -= Time::deltaTime();
        co_yield nullptr;
    }
    if (_startTimerTmp) _startTimerTmp->SetText("1");
    while (timer > 0.5f) {
        timer -= Time::deltaTime();
        co_yield nullptr;
    }
    if (_startTimerTmp) _startTimerTmp->SetText("GO!");
    RoundStarted.Invoke(StoredProgress::Stage(), SceneManager::GetActiveScene().buildIndex());
    if (PlayableCharacter* player = _playableCharacter.get()) {
        player->SetIsMovable(true);
        if (player->_rtf) player->_rtf->gameObject()->SetActive(true);
    }
    ShowRanking();
    // There is no yield between this flag and the timer below, so Update cannot see a started
    // round with an unset clock.
    _isStarted = true;
    _roundTimer = _roundDuration;
    ShowNavigator();
    SetClockVisible(true);
    // The last half second keeps "GO!" on screen while the round is already running.
    while (timer > 0.0f) {
        timer -= Time::deltaTime();
        co_yield nullptr;
    }
    SetObjectActive(_startTimerTmp.get(), false);
}

void Stage::Update() {
    if (!_isStarted) return;
    _roundTimer -= Time::deltaTime();
    // The cast drops the fraction, so 125.4 shows as 02:05, and a final value of -0.01 still shows
    // as 00:00.
    const int whole = static_cast<int>(_roundTimer);
    if (_timerTmp) _timerTmp->SetText(D2(whole / 60) + ":" + D2(whole % 60));
    if (_roundTimer < 0.0f) {
        FinishPlay();
        return;
    }
    if (!_isPlaying) {
        // The clock is already running here; until the first press the camera is not eased and the
        // player has not been given the stun.
        if (!Input::GetMouseButton(0) || GameCheats::PointerBlocked()) return;
        StartPlay();
    }
    PlayableCharacter* player = _playableCharacter.get();
    Tracker* tracker = _playerTracker.get();
    if (player == nullptr || tracker == nullptr) return;
    EaseCamera(*player, *tracker);
}

// Empties the clock instead of calling FinishPlay, so the round ends through Update, once time has
// passed and the timer is below zero.
void Stage::EndRoundNow() {
    if (_isStarted) _roundTimer = 0.0f;
}

void Stage::StartPlay() {
    _isPlaying = true;
    PlayStarted.Invoke();
    if (PlayableCharacter* player = _playableCharacter.get()) player->SetCanStun(true);
}

void Stage::EaseCamera(PlayableCharacter& player, Tracker& tracker) {
    const float dt = Time::deltaTime();
    const float r = tracker.Radius();
    const float e = tracker.Elevation();
    const bool moving = player.IsMoving();
    const float s = dt * _camMovingRadSpeed;
    // Clamping the goal into one step's range moves the radius without overshoot: with r 10, s 0.5
    // and a goal of 14 it becomes 10.5, and from 13.8 it lands on 14. Running can just widen the
    // radius and standing can just narrow it, whereas elevation eases either way.
    const float radius = moving ? Mathf::Clamp(_runRad, r, r + s) : Mathf::Clamp(_stopRad, r - s, r);
    tracker.SetRadius(radius);

    const float target = moving ? _runElevation : _stopElevation;
    const float d = dt * _camMovingElevationSpeed;
    float elevation;
    // Within one step of the goal it lands exactly on it, which avoids swinging back and forth
    // around it.
    if (std::abs(target - e) <= d) {
        elevation = target;
    } else {
        elevation = target - e >= 0.0f ? e + d : e - d;
    }
    tracker.SetElevation(elevation);
}

void Stage::FinishPlay() {
    ClearNavigator();
    // A stun running now, or a kick landing later, would hand movement back.
    if (PlayableCharacter* player = _playableCharacter.get()) player->EndRound();
    _isPlaying = false;
    _isStarted = false;
    // Refreshes _ranking a last time, so RoundEnded and the results screen carry the final order.
    CloseRanking();
    const int score = _playableCharacter ? _playableCharacter->Score() : 0;
    const int stageBefore = StoredProgress::Stage();
    // Saturating sums hold at the integer limit, where a plain addition would overflow.
    const int stage = Mathf::SaturatingAdd(stageBefore, 1);
    const int scoreBefore = StoredProgress::Score();
    const int total = Mathf::SaturatingAdd(scoreBefore, score);
    StoredProgress::Store(stage, total);
    // Sent after Store, so the earlier stage and score are passed along with the new ones.
    RoundEnded.Invoke({_ranking, score, stageBefore, stage, scoreBefore, total});
    SetClockVisible(false);
    ShowResult();
}

void Stage::SetNavigatorHost() { GlobalNavigator::SetMono(this); }

void Stage::InitRoster() {
    // Goes out before the bots, buildings and hiding places are initialised below.
    RosterReady.Invoke(*this);
    Transform* start = _playableCharacter ? _playableCharacter->transform() : nullptr;
    int slot = 0;
    for (const Ref<FakePlayer>& ref : _fakePlayers) {
        // Empty entries use up an index too, so each bot keeps the arrow of its list position:
        // with the second entry empty, the third still gets FakePlayer3.
        const int index = slot++;
        FakePlayer* bot = ref.get();
        if (bot == nullptr) continue;
        bot->Init();
        // A fifth bot is initialised and takes part, but has no arrow.
        if (index >= NAVIGATOR_BOT_SLOTS) continue;
        const auto id = static_cast<ENavigator>(static_cast<int>(ENavigator::FakePlayer1) + index);
        auto* unit = dynamic_cast<NavigatorUnit_FakePlayer*>(GlobalNavigator::GetUnitStatic(id));
        if (unit == nullptr) continue;
        unit->Set(bot->FlagNum(), EnumName(bot->Name()));
        GlobalNavigator::Play(id, start, bot->transform());
    }
    // The callback is static and could outlive this stage, so it holds a Ref and checks it before
    // use.
    Ditcher::OnAddScore = [self = Ref<Stage>(this)] {
        if (self) self->RefreshRanking();
    };
    for (const Ref<Building>& building : _buildings) {
        if (building) building->Init();
    }
    for (const Ref<HidingPlace>& place : _hidingPlaces) {
        if (place) place->Init();
    }
    if (Tarvick::Field::IngameView* view = _rankView.get()) {
        view->Init();
        view->gameObject()->SetActive(false);
    }
    SetObjectActive(_finishRankView.get(), false);
}

void Stage::ShowRanking() {
    RefreshRanking();
    SetObjectActive(_rankView.get(), true);
}

void Stage::ShowNavigator() { GlobalNavigator::SetIsVisible(true); }

void Stage::ClearNavigator() {
    GlobalNavigator::SetIsVisible(false);
    GlobalNavigator::Clear();
    GlobalNavigator::UnsetMono(this);
    Guide::Hide();
}

// The callback goes first, so points scored after this no longer refresh the standings.
void Stage::CloseRanking() {
    Ditcher::OnAddScore = nullptr;
    RefreshRanking();
}

void Stage::ShowResult() { StartCoroutine(Co_ShowResult()); }

// Sorts by insertion: the player goes in first, and each bot is placed ahead of the first entry
// with a lower score. On a tie the earlier entry stays ahead, so the player beats a bot with equal
// points. A player with 5 and bots with 7, 5 and 5 give 7, player, 5, 5 and rank 2.
void Stage::RefreshRanking() {
    PlayableCharacter* player = _playableCharacter.get();
    std::list<Ditcher*> order;
    if (player != nullptr) order.push_back(player);
    for (const Ref<FakePlayer>& ref : _fakePlayers) {
        FakePlayer* bot = ref.get();
        if (bot == nullptr) continue;
        auto at = order.begin();
        while (at != order.end() && (*at)->Score() >= bot->Score()) ++at;
        order.insert(at, bot);
    }
    std::vector<Ref<Ditcher>> ranking;
    ranking.reserve(order.size());
    int rank = 1;
    bool seenPlayer = false;
    for (Ditcher* d : order) {
        if (d == player) seenPlayer = true;
        // Adds one for each entry ahead of the player. Without a player no entry matches, and the
        // rank ends one past the number of bots.
        if (!seenPlayer) ++rank;
        ranking.emplace_back(d);
    }
    _ranking = std::move(ranking);
    _playerRank = rank;
    RankingChanged.Invoke(_ranking, rank);
    if (_rankView) _rankView->RefreshRanking(rank, Raw(_ranking), player);
}

// Shows "Stop" for a second before the results. Without a results view it ends there, and
// ResultsShown is not sent.
Routine Stage::Co_ShowResult() {
    if (TextLabel* banner = _startTimerTmp.get()) {
        banner->gameObject()->SetActive(true);
        banner->SetText("Stop");
    }
    co_yield WaitForSeconds(1.0f);
    SetObjectActive(_startTimerTmp.get(), false);
    Tarvick::Field::RankingView* view = _finishRankView.get();
    if (view == nullptr) co_return;
    view->gameObject()->SetActive(true);
    PlayableCharacter* player = _playableCharacter.get();
    ResultsShown.Invoke(_ranking, _playerRank);
    view->Show(Raw(_ranking), player, player != nullptr ? player->Score() : 0, CloseResultAction());
}
