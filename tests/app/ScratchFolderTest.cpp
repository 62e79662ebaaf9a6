// The headless run's data folder: fresh, private, its own, and removed.

#include "app/ScratchFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/FileTests.h"

namespace {

namespace fs = std::filesystem;
using ringaway_app::ScratchFolder;

// Points TMPDIR at a folder of the test's own, and back.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // that follows.
        if (const char* old = std::getenv("TMPDIR")) saved_ = old;
        ::setenv("TMPDIR", tmp_.path().c_str(), 1);
    }
    // Runs before tmp_ is destroyed, so TMPDIR is pointed away from the folder before that goes.
    void TearDown() override {
        if (saved_) {
            ::setenv("TMPDIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    testing_support::TempFolder tmp_;
    // Empty when TMPDIR was not set at all, which TearDown restores with unsetenv rather than with
    // an empty value.
    std::optional<std::string> saved_;
};

TEST_F(ScratchFolderTest, EachIsAFreshPrivateFolderNeverOneThatWasThere) {
    // What another user could plant at the names a run used to take.
    const fs::path planted = tmp_ / ("ringaway-run-" + std::to_string(::getpid()));
    fs::create_directory(planted);
    testing_support::WriteAll(planted / "prefs.json", "{\"Stage\": 50}");
    // A link to the planted folder under the next process number: a folder made by following it
    // would end up inside `planted`.
    fs::create_directory_symlink(planted, tmp_ / ("ringaway-run-" + std::to_string(::getpid() + 1)));

    // Both live at once in one process, so a name built from the process number alone would clash.
    ScratchFolder a, b;
    std::string error;
    ASSERT_TRUE(a.Make(error)) << error;
    ASSERT_TRUE(b.Make(error)) << error;
    EXPECT_NE(a.path(), b.path());
    for (const ScratchFolder* s : {&a, &b}) {
        SCOPED_TRACE(s->path().string());
        EXPECT_EQ(s->path().parent_path(), tmp_.path());
        EXPECT_NE(s->path(), planted);
        struct stat st {};
        // lstat does not follow links, so a symbolic link to a directory would fail the S_ISDIR
        // check.
        ASSERT_EQ(::lstat(s->path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask takes in the setuid, setgid and sticky bits too, so the mode must be exactly
        // 0700.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_TRUE(fs::is_empty(s->path()));
    }
    EXPECT_EQ(testing_support::ReadAll(planted / "prefs.json"), "{\"Stage\": 50}") << "the planted folder is left alone";
}

TEST_F(ScratchFolderTest, IsRemovedWithWhatItHoldsWhenDestroyedOrMadeAgain) {
    fs::path first, second;
    {
        ScratchFolder s;
        std::string error;
        ASSERT_TRUE(s.Make(error)) << error;
        first = s.path();
        // A nested tree with files, since removing a directory that is not empty takes a recursive
        // delete.
        fs::create_directories(first / "nested" / "deeper");
        testing_support::WriteAll(first / "prefs.json", "{}");
        testing_support::WriteAll(first / "nested" / "deeper" / "x", "x");
        // Making again on the same object must drop the first folder before the object itself
        // goes; the second is left to the destructor.
        ASSERT_TRUE(s.Make(error)) << error;
        second = s.path();
        EXPECT_FALSE(fs::exists(first));
        EXPECT_TRUE(fs::is_directory(second));
    }
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

TEST_F(ScratchFolderTest, ATemporaryDirectoryThatIsMissingIsAnError) {
    ::setenv("TMPDIR", (tmp_ / "missing").c_str(), 1);
    ScratchFolder s;
    std::string error;
    EXPECT_FALSE(s.Make(error));
    EXPECT_FALSE(error.empty());
    // A failed Make leaves no path behind that a caller could take for a folder.
    EXPECT_TRUE(s.path().empty());
}

}  // namespace
