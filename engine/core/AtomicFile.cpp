/*
 * Replaces a file by way of a temporary in the same folder, and sweeps up temporaries whose
 * process has died. Write goes through create, write, flush, close, rename and folder flush in
 * that order, and a failure before the rename removes the temporary. The two halves meet in the
 * file name: TemporaryName puts the pid in and TemporaryOwner reads it back.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int kAttempts = 100;
constexpr std::string_view kSuffix = ".tmp";

// Used instead of strerror, which may share a buffer between threads.
std::string ErrnoText(int error) { return std::system_category().message(error); }

// 64 bits from the kernel; a counter and the clock if it has none to give.
std::uint64_t RandomBits() {
    std::uint64_t bits = 0;
    // GRND_NONBLOCK makes the call fail rather than wait when the kernel's pool is not ready; a
    // short read counts as failure too.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
    static std::atomic<std::uint64_t> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter keeps calls within one clock tick apart: both multipliers are odd, so different
    // counts give different results.
    return (now ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
}

std::string TemporaryName(const std::string& name) {
    // 16 hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(RandomBits()));
    return name + "." + std::to_string(::getpid()) + "." + hex + std::string(kSuffix);
}

// The pid in "<name>.<pid>.<hex>.tmp" (or the older "<name>.<pid>.tmp"); 0 if
// `entry` is not a temporary of `name`.
long TemporaryOwner(std::string_view entry, std::string_view name) {
    // The length test comes first and keeps the indexing below in range. For the name "a.json",
    // the entry "a.json.412.00ff.tmp" leaves "412.00ff" as the middle and yields 412.
    if (entry.size() <= name.size() + 1 + kSuffix.size() || entry.substr(0, name.size()) != name ||
        entry[name.size()] != '.' || entry.substr(entry.size() - kSuffix.size()) != kSuffix)
        return 0;
    std::string_view middle = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - kSuffix.size());
    const size_t dot = middle.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view hex = middle.substr(dot + 1);
        if (hex.empty() || hex.find_first_not_of("0123456789abcdef") != std::string_view::npos) return 0;
        middle = middle.substr(0, dot);
    }
    long pid = 0;
    const auto parsed = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    // The whole text must be a number that fits, so "12a" is refused. Zero and negative values are
    // refused as well: kill would take them as process groups.
    if (parsed.ec != std::errc() || parsed.ptr != middle.data() + middle.size() || pid <= 0) return 0;
    return pid;
}

// Owns one descriptor; not copyable, so that it is not closed twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now; the result of close(2).
    int Close() {
        const int result = ::close(fd_);
        // Forgotten even if close failed: Linux has freed the number by then, and another thread
        // may already be using it.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

}  // namespace

bool AtomicFile::Write(const fs::path& file, const void* data, std::size_t size, std::string& error, mode_t mode) {
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = "\"" + file.string() + "\" does not name a file";
        return false;
    }
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // Create, rename and unlink all go through this descriptor, so they hit the same folder even
    // if its path changes meanwhile.
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        const int e = errno;
        error = "cannot open the folder " + dir.string() + ": " + ErrnoText(e);
        return false;
    }

    // A fresh name until one is free: whatever sits at a taken name is left alone.
    std::string tmpName;
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        tmpName = TemporaryName(name);
        fd = ::openat(folder.get(), tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a taken name is worth another try; other errors keep their errno for the message.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int e = errno;
        error = "cannot create a temporary file in " + dir.string() + ": " + ErrnoText(e);
        return false;
    }
    Fd out(fd);
    const std::string tmpPath = (dir / tmpName).string();
    // Takes errno before building the message, which may change it.
    auto fail = [&](const char* verb, const char* renamedTo = nullptr) {
        // An errno of 0 marks a write that took no bytes, reported as an I/O error.
        const int e = errno == 0 ? EIO : errno;
        error = std::string(verb) + " " + tmpPath + (renamedTo ? std::string(" to ") + renamedTo : "") + ": " +
                ErrnoText(e);
        ::unlinkat(folder.get(), tmpName.c_str(), 0);
        return false;
    };

    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(out.get(), bytes + done, size - done);
        // An interrupted write took nothing and is repeated. A partial one moves on: 4 of 10 bytes
        // written leaves 6, starting at byte 4.
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = 0;
        if (n <= 0) return fail("cannot write");
        done += static_cast<std::size_t>(n);
    }
    // Must precede the rename, or a power cut could leave the new name on data that never reached
    // the disk.
    if (::fsync(out.get()) != 0) return fail("cannot flush");
    // Closed by hand because the destructor drops the result.
    if (out.Close() != 0) return fail("cannot close");
    if (::renameat(folder.get(), tmpName.c_str(), folder.get(), name.c_str()) != 0)
        return fail("cannot rename", name.c_str());
    // Some file systems cannot flush a folder (EINVAL); there is nothing more to do there.
    if (::fsync(folder.get()) != 0 && errno != EINVAL) {
        // `fail` no longer fits here: the temporary's name is gone after the rename.
        const int e = errno;
        error = name + " was replaced, but the folder " + dir.string() + " could not be flushed: " + ErrnoText(e);
        return false;
    }
    return true;
}

void AtomicFile::RemoveStaleTemporaries(const fs::path& file) {
    const std::string name = file.filename().string();
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const long pid = TemporaryOwner(it->path().filename().string(), name);
        // Temporaries with our own pid may belong to a write running in another thread.
        if (pid == 0 || pid == ::getpid()) continue;
        // Signal 0 only probes. ESRCH alone proves the process gone; EPERM, for instance, means it
        // lives under another user.
        if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

}  // namespace engine
