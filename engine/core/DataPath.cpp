/*
 * Works out the data folder anew on each Get call, from an override, the environment or the
 * working directory. Set, Reset and HasOverride share one process-wide slot with Get, so a change
 * shows at the next call. Only Ensure touches the disk to create the folder.
 */
#include "engine/core/DataPath.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"

namespace engine {

namespace {

std::optional<std::filesystem::path>& Override() {
    // Built on first use, so it is ready even for calls made during static initialization.
    static std::optional<std::filesystem::path> path;
    return path;
}

// An environment variable holding an absolute path, or nothing.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::filesystem::path DataPath::Get() {
    if (Override()) return *Override();
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME")) return *xdg / "ringaway";
    if (auto home = AbsoluteFromEnv("HOME")) return *home / ".local" / "share" / "ringaway";
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    // If the working directory cannot be read, the result is a relative path.
    return ec ? std::filesystem::path("ringaway-data") : cwd / "ringaway-data";
}

void DataPath::Set(std::filesystem::path path) {
    if (path.empty()) {
        Override().reset();
    } else {
        Override() = std::move(path);
    }
}

void DataPath::Reset() { Override().reset(); }

bool DataPath::HasOverride() { return Override().has_value(); }

bool DataPath::Ensure() {
    const std::filesystem::path dir = Get();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The check reuses ec, so a failure of either call supplies the reason; a clear ec here means
    // the path is something other than a folder.
    if (!ec && std::filesystem::is_directory(dir, ec)) return true;
    const std::string reason = ec ? ec.message() : std::string("it exists and is not a folder");
    Debug::LogError("DataPath: cannot create the data folder " + dir.string() + ": " + reason);
    return false;
}

}  // namespace engine
