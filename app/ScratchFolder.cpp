/*
 * Makes a uniquely named directory for one run and deletes it with its contents, path_ being the
 * only record that there is one to delete.
 */
#include "app/ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace ringaway_app {

namespace fs = std::filesystem;

ScratchFolder::~ScratchFolder() { Remove(); }

bool ScratchFolder::Make(std::string& error) {
    Remove();
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for the run's data: " + ec.message();
        return false;
    }
    // mkdtemp writes the final name over the six X characters, so it needs a writable,
    // null-terminated copy.
    const std::string pattern = (tmp / "ringaway-run-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        // Saved first, since building the message may change errno.
        const int e = errno;
        error = "cannot make a folder for the run's data in " + tmp.string() + ": " +
                std::system_category().message(e);
        return false;
    }
    path_ = fs::path(name.data());
    return true;
}

void ScratchFolder::Remove() {
    if (path_.empty()) return;
    std::error_code ec;
    // Filesystem errors go to ec instead of being thrown out of the destructor.
    fs::remove_all(path_, ec);
    path_.clear();
}

}  // namespace ringaway_app
