/*
 * Tests AtomicFile against a real temporary folder: what a write puts in the target, what it
 * leaves beside it, and which leftovers the clean-up removes. AtomicFileTest supplies the folder
 * and the target path, and listing the folder's names makes a stray temporary show up as an extra
 * entry. The failing writes form a table of FailedWrite cases: setUp prepares the folder and
 * returns a path, the test records the folder, write runs on that path, and a second record must
 * equal the first.
 */
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/FileTests.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::Names;
using testing_support::ReadAll;
using testing_support::WriteAll;

class AtomicFileTest : public ::testing::Test {
protected:
    fs::path Target() const { return dir_ / "data.json"; }
    testing_support::TempFolder dir_;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNothingBeside) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(Target(), "first, and longer", error)) << error;
    // Shorter than the first text, 6 bytes after 17, so a write that reused the old file without
    // cutting it would leave a tail behind.
    ASSERT_TRUE(AtomicFile::Write(Target(), "second", error)) << error;
    EXPECT_EQ(ReadAll(Target()), "second");
    ASSERT_TRUE(AtomicFile::Write(Target(), "", error)) << error;
    EXPECT_EQ(ReadAll(Target()), "");
    EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"data.json"});
}

TEST_F(AtomicFileTest, TheNewFileHasTheModeAskedForLessTheUmask) {
    // The umask belongs to the whole process, so it is fixed here to make the result predictable
    // and put back before the first ASSERT, which could leave the test early. 022 takes away write
    // permission for group and others; 0640 grants neither, so 0640 & ~022 is still 0640.
    const mode_t mask = ::umask(022);
    std::string error;
    const bool written = AtomicFile::Write(Target(), "x", error, 0640);
    ::umask(mask);
    ASSERT_TRUE(written) << error;
    struct stat st {};
    ASSERT_EQ(::stat(Target().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Links at the names fixed temporaries used to have, pointing at a file
// that is not the writer's: none is followed, replaced or removed.
TEST_F(AtomicFileTest, NothingPlantedAtAPredictableTemporaryNameIsFollowed) {
    const fs::path victim = dir_ / "victim.txt";
    WriteAll(victim, "not yours");
    const std::vector<std::string> planted = {"data.json.tmp", "data.json." + std::to_string(::getpid()) + ".tmp"};
    for (const std::string& name : planted) fs::create_symlink(victim, dir_ / name);

    std::string error;
    ASSERT_TRUE(AtomicFile::Write(Target(), "mine", error)) << error;
    EXPECT_EQ(ReadAll(victim), "not yours");
    // symlink_status looks at the entry itself, so a link to a regular file would not pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Target())));
    EXPECT_EQ(ReadAll(Target()), "mine");
    for (const std::string& name : planted) EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
}

TEST_F(AtomicFileTest, TwoWritersOfOneFileNeverShareATemporary) {
    // The texts differ in both letter and length, so any mixture equals neither. For example,
    // 70000 bytes of 'b' written over the longer text would leave 30000 of 'a' at the end.
    const std::string contents[2] = {std::string(100000, 'a'), std::string(70000, 'b')};
    // Atomic because both threads may count a failure; the error string is local to each round for
    // the same reason.
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            std::string error;
            if (!AtomicFile::Write(Target(), text, error)) ++failures;
        }
    };
    // std::thread copies its arguments, so std::cref passes the text by reference. The array
    // outlives both threads because they are joined below.
    std::thread a(writer, std::cref(contents[0]));
    std::thread b(writer, std::cref(contents[1]));
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    const std::string text = ReadAll(Target());
    EXPECT_TRUE(text == contents[0] || text == contents[1]) << "a torn file of " << text.size() << " bytes";
    EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"data.json"});
}

// Each way a write can fail: it says so, the old file is as it was and no
// temporary is left.
struct FailedWrite {
    const char* name;
    // Prepares the folder; returns the file to write.
    std::function<fs::path(const fs::path& dir)> setUp;
    // Runs the write; true if it reported a failure with a reason.
    std::function<bool(const fs::path& file)> write;
};

// A false result with an empty error does not count: the caller must also be told why.
bool FailsWithAReason(const fs::path& file, const std::string& bytes) {
    std::string error;
    return !AtomicFile::Write(file, bytes, error) && !error.empty();
}

// Joins the folder from AtomicFileTest with the parameter access that TEST_P needs.
class AtomicFileFailureTest : public AtomicFileTest, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(AtomicFileFailureTest, LeavesTheOldFileAndNoTemporary) {
    const fs::path file = GetParam().setUp(dir_.path());
    // Pairs of name and contents, so a changed file, a lost file and an extra temporary each make
    // the two lists differ. A folder has no contents to read and gets a marker instead.
    std::vector<std::pair<std::string, std::string>> before;
    for (const std::string& name : Names(dir_.path())) {
        const fs::path entry = dir_ / name;
        before.emplace_back(name, fs::is_regular_file(entry) ? ReadAll(entry) : "(folder)");
    }

    // EXPECT rather than ASSERT, so the folder is still compared when the failure was not
    // reported.
    EXPECT_TRUE(GetParam().write(file));

    std::vector<std::pair<std::string, std::string>> after;
    for (const std::string& name : Names(dir_.path())) {
        const fs::path entry = dir_ / name;
        after.emplace_back(name, fs::is_regular_file(entry) ? ReadAll(entry) : "(folder)");
    }
    EXPECT_EQ(after, before);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Ways, AtomicFileFailureTest,
    ::testing::Values(
        FailedWrite{"DiskFullHalfWay",
                    [](const fs::path& dir) {
                        WriteAll(dir / "data.json", "old contents");
                        return dir / "data.json";
                    },
                    [](const fs::path& file) {
                        // The limit of 1000 bytes is below the 5000 being written, so the write
                        // cannot finish. It applies in a child process, which keeps it away from
                        // the other tests.
                        return testing_support::InChildWithFileSizeLimit(
                            1000, [&] { return FailsWithAReason(file, std::string(5000, 'n')); });
                    }},
        FailedWrite{"TargetIsAFolder",
                    [](const fs::path& dir) {
                        fs::create_directory(dir / "data.json");
                        WriteAll(dir / "data.json" / "inside", "kept");
                        return dir / "data.json";
                    },
                    [](const fs::path& file) { return FailsWithAReason(file, "new"); }},
        FailedWrite{"FolderIsMissing",
                    [](const fs::path& dir) {
                        // The existing file is not the target here; it gives the comparison
                        // something that a misdirected write would change.
                        WriteAll(dir / "data.json", "old contents");
                        return dir / "missing" / "data.json";
                    },
                    [](const fs::path& file) { return FailsWithAReason(file, "new"); }},
        FailedWrite{"NotAFileName",
                    [](const fs::path& dir) {
                        WriteAll(dir / "data.json", "old contents");
                        return dir / ".";
                    },
                    [](const fs::path& file) { return FailsWithAReason(file, "new"); }}),
    [](const ::testing::TestParamInfo<FailedWrite>& info) { return std::string(info.param.name); });

// A pid that no process has: a child that has ended and been reaped.
pid_t DeadPid() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers inherited from the parent, which would
    // otherwise run or be flushed twice.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(AtomicFileTest, TemporariesOfProcessesThatDiedAreRemovedAndNothingElse) {
    const std::string dead = std::to_string(DeadPid());
    const std::string own = std::to_string(::getpid());
    // Both name forms count as stale when the process is dead: with a token of 16 hex digits and
    // without one.
    const std::vector<std::string> stale = {"data.json." + dead + ".0123456789abcdef.tmp", "data.json." + dead + ".tmp"};
    const std::vector<std::string> kept = {
        "data.json",
        "data.json." + own + ".0123456789abcdef.tmp",   // this process may be writing it
        "data.json." + dead + ".not-hex.tmp",           // not a temporary's name
        "other.json." + dead + ".0123456789abcdef.tmp",  // another file's
        "data.json.tmp",
    };
    for (const auto& names : {stale, kept}) {
        for (const std::string& name : names) WriteAll(dir_ / name, "x");
    }
    AtomicFile::RemoveStaleTemporaries(Target());
    std::vector<std::string> expected = kept;
    // Vectors compare in order, so the kept names are sorted to match the folder listing. Of the
    // seven files written, these five must remain.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir_.path()), expected);
}

}  // namespace
}  // namespace engine
