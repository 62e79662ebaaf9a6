#pragma once

#include <optional>
#include <string>
#include <string_view>

// The testers' cheat panel of the game: a "Game" tab that sets the stored
// stage, adds to the stored score, sets the time scale (1, 2 or 4, never
// stored) and ends the current round. Nothing is made until the panel is first
// opened; the cheats look for the current round when they run and do nothing
// outside one.
class GameCheats {
public:
    // Opens the panel, or closes it when open (the back-quote key of the window build).
    static void Toggle();
    static void Show();
    static bool IsShown();
    // While the panel is open, and for a press that began on it until released,
    // the pointer does not steer the player.
    static bool PointerBlocked();

    // The cheats themselves; false (with a warning) when refused.
    static bool SetStoredStage(std::string_view text);
    static bool AddStoredScore(std::string_view text);
    static void SetTimeScale(float scale);
    static bool EndRound();

    // A whole number in decimal ("+" or "-" allowed, blanks around ignored), or none.
    static std::optional<int> ParseInt(std::string_view text);

private:
    static void Register();
};
