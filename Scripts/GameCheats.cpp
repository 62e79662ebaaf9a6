/*
 * Connects the cheat panel's controls to the stored progress, the time scale and the running
 * round. Opening the panel for the first time registers the controls; their callbacks then parse
 * the typed text, refuse bad values with a warning and store the rest. The pointer test keeps a
 * press made on the panel from reaching the game after it closes.
 */
#include "Scripts/GameCheats.h"

#include <charconv>
#include <limits>

#include "Nimbrel/Util/Cheat/Scripts/CheatManager.h"
#include "Scripts/ECheatGroup.h"
#include "Scripts/Stage.h"
#include "Scripts/StoredProgress.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using Cheats = Velmora::Util::Cheat::CheatManager<ECheatGroup>;
using engine::Debug;

namespace {

// A press that began while the panel was open; kept until the button is up.
bool& PressFromPanel() {
    static bool held = false;
    return held;
}

// Returns the first started stage found, or null between rounds.
Stage* CurrentRound() {
    for (Stage* stage : engine::Object::FindObjectsOfType<Stage>()) {
        if (stage->IsStarted()) return stage;
    }
    return nullptr;
}

}  // namespace

std::optional<int> GameCheats::ParseInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so one plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and is refused, and "2147483648" is
    // refused as out of range for a 32-bit int.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

bool GameCheats::SetStoredStage(std::string_view text) {
    const std::optional<int> stage = ParseInt(text);
    if (!stage || *stage < StoredProgress::STAGE_DEFAULT) {
        Debug::LogWarning("[GameCheats.SetStoredStage] \"" + std::string(text) +
                          "\" is not a stage number (a whole number of 1 or more); the stored stage stays " +
                          std::to_string(StoredProgress::Stage()));
        return false;
    }
    // Both values are stored together, so the current score is passed along unchanged.
    StoredProgress::Store(*stage, StoredProgress::Score());
    return true;
}

bool GameCheats::AddStoredScore(std::string_view text) {
    const std::optional<int> amount = ParseInt(text);
    const int score = StoredProgress::Score();
    // Added in long long so that the sum cannot overflow before the range check: 2147483647 + 1
    // becomes 2147483648 and is refused. A negative amount is allowed while the total stays at or
    // above SCORE_DEFAULT.
    const long long total = static_cast<long long>(score) + (amount ? *amount : 0);
    if (!amount || total < StoredProgress::SCORE_DEFAULT || total > std::numeric_limits<int>::max()) {
        Debug::LogWarning("[GameCheats.AddStoredScore] \"" + std::string(text) + "\" cannot be added to the stored score " +
                          std::to_string(score) + " (a whole number keeping it from 0 to " +
                          std::to_string(std::numeric_limits<int>::max()) + ")");
        return false;
    }
    StoredProgress::Store(StoredProgress::Stage(), static_cast<int>(total));
    return true;
}

void GameCheats::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

bool GameCheats::EndRound() {
    Stage* round = CurrentRound();
    if (round == nullptr) return false;
    round->EndRoundNow();
    return true;
}

void GameCheats::Register() {
    Cheats& cheats = Cheats::Instance();
    cheats.RegisterInputField(
        ECheatGroup::Game, "Stage", "저장된 스테이지 번호를 바꿉니다 (1 이상).",
        [](const std::string& text) { SetStoredStage(text); }, [] { return std::to_string(StoredProgress::Stage()); });
    cheats.RegisterInputField(
        ECheatGroup::Game, "Add Score", "저장된 점수에 더합니다.", [](const std::string& text) { AddStoredScore(text); },
        [] { return std::to_string(StoredProgress::Score()); });
    for (int scale : {1, 2, 4}) {
        // The scale is captured by value because the loop variable is gone when the button is
        // pressed.
        cheats.RegisterButton(ECheatGroup::Game, "Time x" + std::to_string(scale), "게임 속도를 바꿉니다 (저장하지 않음).",
                              [scale] { SetTimeScale(static_cast<float>(scale)); });
    }
    cheats.RegisterButton(ECheatGroup::Game, "End Round", "진행 중인 라운드를 바로 끝냅니다.", [] { EndRound(); });
    cheats.RegisterLabel(ECheatGroup::Game, "Round", "남은 라운드 시간입니다.", []() -> std::optional<std::string> {
        Stage* round = CurrentRound();
        if (round == nullptr) return "no round";
        // The cast drops the fraction, so 12.9 shows as "12 s left".
        return std::to_string(static_cast<int>(round->RoundTimer())) + " s left";
    });
}

void GameCheats::Show() {
    // Must be read before Instance() below, since afterwards an instance exists and the controls
    // would not be registered.
    const bool first = !Cheats::HasInstance();
    Cheats& cheats = Cheats::Instance();
    if (first) Register();
    cheats.Show();
}

bool GameCheats::IsShown() {
    // Asks without creating the manager; creating it here would make Show skip the registration.
    if (!Cheats::HasInstance()) return false;
    Velmora::Util::Cheat::CheatView* view = Cheats::Instance().View();
    return view != nullptr && view->IsShown();
}

void GameCheats::Toggle() {
    if (IsShown()) {
        Cheats::Instance().Hide();
    } else {
        Show();
    }
}

// Updates the held press as well as reporting it, so it has to be called regularly while the
// button may change. If the panel closes with the button still down, held stays true and the
// pointer stays blocked; the first call after release clears it. A press already down when the
// panel opens is held too.
bool GameCheats::PointerBlocked() {
    if (!Cheats::HasInstance()) return false;
    bool& held = PressFromPanel();
    const bool down = engine::Input::GetMouseButton(0);
    if (!down) held = false;
    if (IsShown() && down) held = true;
    return held || IsShown();
}
