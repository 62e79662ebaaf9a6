#pragma once

#include <filesystem>

namespace engine {

// The folder where the program keeps its files (preferences, the cheat file).
class DataPath {
public:
    // The override if one is set, else $XDG_DATA_HOME/ringaway, else
    // $HOME/.local/share/ringaway, else ./ringaway-data. Relative or empty
    // environment values are ignored, as the XDG rules ask.
    static std::filesystem::path Get();

    // Overrides the folder (the --data-dir option, tests). An empty path clears it.
    static void Set(std::filesystem::path path);
    static void Reset();
    static bool HasOverride();

    // Creates the folder and its parents. Logs an error naming it and returns
    // false if that fails or the path is not a folder.
    static bool Ensure();
};

}  // namespace engine
