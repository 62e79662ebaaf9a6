/*
 * Puts baked output on disk: the parent folder chain is created first, then the bytes go through
 * the atomic writer. Either step can fail, and the caller then gets false and a message that
 * starts with the path.
 */
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "tools/bake/Bake.h"

namespace bake {

bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists sets no error code, so baking over an earlier result passes
    // here.
    if (ec) {
        error = folder.string() + ": cannot create the folder (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool WriteBytes(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    if (!MakeFolder(file.parent_path(), error)) return false;
    std::string problem;
    if (!engine::AtomicFile::Write(file, bytes, problem)) {
        error = file.string() + ": " + problem;
        return false;
    }
    return true;
}

}  // namespace bake
