#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file's whole contents so that, whatever happens (a failed write,
// a full disk, the process killed at any moment), the file holds either the
// old or the new bytes. The bytes go to a temporary file of a name no one else
// uses, "<name>.<pid>.<random>.tmp" next to the file, created afresh (never an
// existing file or a symbolic link planted there), then are flushed to disk and
// renamed over the file; the folder is flushed last. Safe to call from several
// threads. The folder must exist.
class AtomicFile {
public:
    // False with `error` naming the file and what went wrong; the temporary is
    // gone and the old file untouched, unless only the last flush of the folder
    // failed (the new contents are in place but may not survive a power cut).
    // `mode` is the new file's permissions before the umask.
    static bool Write(const std::filesystem::path& file, const void* data, std::size_t size, std::string& error,
                      mode_t mode = 0666);
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                      mode_t mode = 0666) {
        return Write(file, bytes.data(), bytes.size(), error, mode);
    }

    // Removes the temporaries of `file` that processes no longer running left
    // behind (killed in the middle of a write).
    static void RemoveStaleTemporaries(const std::filesystem::path& file);
};

}  // namespace engine
