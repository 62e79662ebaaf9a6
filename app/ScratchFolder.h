#pragma once

#include <filesystem>
#include <string>

namespace ringaway_app {

// A folder of one run's own in the temporary directory ($TMPDIR, else /tmp),
// made fresh by mkdtemp: a name no one can guess beforehand, mode 0700, never
// a folder or a link that was already there. Removed with what it holds when
// destroyed.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    // Makes the folder ("ringaway-run-XXXXXX"); false with the reason if it
    // cannot be made. A folder made before is removed first.
    bool Make(std::string& error);
    // Removes the folder and everything in it (nothing if none was made).
    void Remove();

    // Empty until Make succeeds.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ringaway_app
