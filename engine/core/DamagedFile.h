#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Keeps a damaged file beside itself before anything is written over it, as
// "<name>.damaged", or ".damaged.1", ".damaged.2" ... when that is taken.
// An existing file is never replaced.
class DamagedFile {
public:
    // Writes `text` (the file as it was read) to the first free name; a copy
    // with the same bytes already there serves. The kept path, or none with `problem`.
    static std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& file, std::string_view text,
                                                         std::string& problem);
    // Renames the file itself to the first free name.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& problem);
};

}  // namespace engine
