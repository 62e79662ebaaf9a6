/*
 * Saves a damaged file under a numbered sibling name, either by writing its text to a copy or by
 * renaming the file itself. Both ways try the names in the same order and give up with a problem
 * text after a fixed number of them.
 */
#include "engine/core/DamagedFile.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMostCopies = 1000;

fs::path CopyName(const fs::path& file, int n) {
    fs::path target = file;
    // Appending with += extends the file name itself instead of adding a path component: for
    // "a.json", n = 2 gives "a.json.damaged.2".
    target += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
    return target;
}

bool HoldsBytes(const fs::path& file, std::string_view text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && bytes == text;
}

}  // namespace

std::optional<fs::path> DamagedFile::KeepCopy(const fs::path& file, std::string_view text, std::string& problem) {
    for (int n = 0; n < kMostCopies; ++n) {
        const fs::path target = CopyName(file, n);
        std::error_code ec;
        // symlink_status does not follow links, so even a dangling link counts as a taken name.
        if (fs::exists(fs::symlink_status(target, ec))) {
            // Reusing an identical copy keeps repeated reads of the same damaged file from using
            // up names.
            if (HoldsBytes(target, text)) return target;
            continue;
        }
        if (!AtomicFile::Write(target, text, problem, 0644)) return std::nullopt;
        return target;
    }
    problem = "too many damaged copies already exist";
    return std::nullopt;
}

std::optional<fs::path> DamagedFile::MoveAside(const fs::path& file, std::string& problem) {
    for (int n = 0; n < kMostCopies; ++n) {
        const fs::path target = CopyName(file, n);
        // The kernel checks and renames in one step, so a target that appears meanwhile yields
        // EEXIST and the next name is tried.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // The file system cannot rename without replacing: check, then rename.
            std::error_code ec;
            if (fs::exists(fs::symlink_status(target, ec))) continue;
            if (::rename(file.c_str(), target.c_str()) == 0) return target;
        }
        problem = std::system_category().message(errno);
        return std::nullopt;
    }
    problem = "too many damaged copies already exist";
    return std::nullopt;
}

}  // namespace engine
