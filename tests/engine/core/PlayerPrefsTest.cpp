/*
 * Tests the key-value store behind prefs.json: values and their types across reloads, files that
 * are damaged or cannot be written, and writers killed in the middle of their work. The fixture
 * gives each test its own data folder and collects logged errors, so a test can count reports as
 * well as compare values. Reload drops what is in memory, and the next access reads the file,
 * which is why tests may place a file by hand after SetUp. Setters write at once, so a Reload
 * straight after them checks the stored form. The crash test forks a writer child, kills it and
 * inspects the file it leaves.
 */
#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged so that they can be compared with what a test wrote. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Places a file behind the back of PlayerPrefs. The stream is closed on return, so the content is
// there for the next load.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Sorted because directory_iterator gives no fixed order. Comparing the full list also reveals
// leftover temporary files.
std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a folder unchangeable for the test's lifetime: immutable where the
// process may set that (root included), else without write permission.
class LockedFolder {
public:
    explicit LockedFolder(const fs::path& dir) : dir_(dir) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The existing flags are read first and written back with one bit added, so other
            // attributes of the folder are kept.
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
        // Root is not held back by missing write permission, so this fallback is left out for it.
        // If neither way works, locked() is false and the test skips itself.
        if (!immutable_ && ::geteuid() != 0) {
            fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            readOnly_ = true;
        }
    }
    // Unlocks even when a test returns early on a failed ASSERT. The lock is a local of the test
    // body, so this happens before TearDown removes the folder.
    ~LockedFolder() { Unlock(); }

    bool locked() const { return immutable_ || readOnly_; }

    // May be called twice, by the test and again by the destructor: each branch clears its marker,
    // and the second call finds nothing to do.
    void Unlock() {
        if (immutable_) {
            const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
            immutable_ = false;
        }
        if (readOnly_) {
            // Gives back the owner's write permission, which is enough to remove the folder; group
            // and others stay without it.
            fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
            readOnly_ = false;
        }
    }

private:
    fs::path dir_;
    // Record which of the two ways took effect, so that Unlock undoes just that one.
    bool immutable_ = false;
    bool readOnly_ = false;
};

// A fresh data folder per test and a sink that records errors.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // The process id separates test processes running in parallel, and the counter separates tests
    // within one process. The path is set before Reload so that the next access looks in the new
    // folder.
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("ringaway-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataPath::Set(dir_);
        PlayerPrefs::Reload();
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is gone. Messages of other log types are dropped.
        previousSink_ = Debug::SetSink([this](LogType type, std::string_view message) {
            if (type == LogType::Error) errors_.emplace_back(message);
        });
    }

    void TearDown() override {
        // Forgets the values of this test so that the next one does not see them in memory.
        PlayerPrefs::Reload();
        Debug::SetSink(previousSink_);
        DataPath::Reset();
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }

    fs::path File() const { return dir_ / "prefs.json"; }

    fs::path dir_;
    std::vector<std::string> errors_;
    Debug::Sink previousSink_;
};

// Compares floats by representation, because == treats -0.0f and 0.0f as equal and would miss a
// lost sign.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST_F(PlayerPrefsTest, ValuesSurviveReload) {
    // Covers the edges of the format: negative zero, the largest finite value, the smallest
    // subnormal, and 3.0f, which has to come back as a float and not as an int.
    const std::vector<float> floats = {0.1f, -0.0f, 3.0f, 1e-30f, std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(), -123.456f, 16777216.0f};
    const std::vector<int> ints = {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The string with a NUL inside is built with an explicit length of 8, since a plain literal
    // would end at the NUL.
    const std::vector<std::string> strings = {"", "plain", "quote \" backslash \\ tab \t newline \n",
                                              std::string("nul\0byte", 8), "김철수 🔔"};
    for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i) PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);

    PlayerPrefs::Reload();
    // The fallbacks 99 and "?" differ from the stored values, so a missing key cannot pass for a
    // correct one.
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat("f" + std::to_string(i), 99.0f)), Bits(floats[i])) << floats[i];
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 99), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "?"), strings[i]);
    EXPECT_TRUE(errors_.empty());
    // No temporary file is left beside the real one after these writes.
    EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.json"});
}

TEST_F(PlayerPrefsTest, UnicodeKeysAreKeptByteForByte) {
    PlayerPrefs::SetInt("최고점수", 1200);
    PlayerPrefs::SetString("이름", "김민지");
    PlayerPrefs::SetInt("e\xCC\x81", 1);  // decomposed é: must not be normalised into "é"
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("최고점수"), 1200);
    EXPECT_EQ(PlayerPrefs::GetString("이름"), "김민지");
    EXPECT_TRUE(PlayerPrefs::HasKey("e\xCC\x81"));
    // The composed letter is the two bytes C3 A9, the stored key the three bytes 65 CC 81. They
    // look alike but are different keys.
    EXPECT_FALSE(PlayerPrefs::HasKey("\xC3\xA9"));
    EXPECT_TRUE(errors_.empty());
}

// Each refused call logs one error and stores nothing. The count staying at 3 after Reload shows
// that the file itself loads without complaint.
TEST_F(PlayerPrefsTest, InvalidUtf8IsRefusedAndTheFileStaysValid) {
    PlayerPrefs::SetInt("good", 1);
    PlayerPrefs::SetInt("bad\xFF", 2);
    PlayerPrefs::SetString("text", "\xED\xA0\x80");  // an encoded surrogate
    // C0 AF is a two-byte spelling of "/" (2F), which UTF-8 forbids because one byte is enough.
    PlayerPrefs::SetString("overlong", "\xC0\xAF");
    EXPECT_EQ(errors_.size(), 3u);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("bad\xFF"));
    EXPECT_FALSE(PlayerPrefs::HasKey("text"));
    EXPECT_EQ(errors_.size(), 3u);
}

TEST_F(PlayerPrefsTest, GettersReturnTheDefaultForMissingKeysAndOtherTypes) {
    PlayerPrefs::SetInt("int", 3);
    PlayerPrefs::SetFloat("float", 3.0f);
    PlayerPrefs::SetString("string", "3");
    // Runs the same checks on values still in memory and on values parsed from the file, so the
    // file must preserve the difference between 3, 3.0 and "3".
    for (bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "after reload" : "in memory");
        if (reloaded) PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("missing", -7), -7);
        EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("float", -7), -7);
        EXPECT_EQ(PlayerPrefs::GetInt("string", -7), -7);
        EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
        // No conversion takes place between number types: an int read as a float gives the default
        // 2.5, not 3.0.
        EXPECT_EQ(PlayerPrefs::GetFloat("int", 2.5f), 2.5f);
        EXPECT_EQ(PlayerPrefs::GetFloat("float", 2.5f), 3.0f);
        EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
        EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetString("string", "d"), "3");
    }
}

// A key holds one value whatever its type, so storing an int removes the string, and the file has
// no second entry that could come back.
TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetString("k", "text");
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("k", "gone"), "gone");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
    PlayerPrefs::SetFloat("k", 0.5f);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 0.5f);
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist is no error, as the empty error list at the end confirms.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(errors_.empty());
}

// JSON has no form for NaN or infinity. Each attempt logs one error and leaves the earlier 0.25 in
// place, in memory and on disk.
TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefused) {
    PlayerPrefs::SetFloat("v", 0.25f);
    PlayerPrefs::SetFloat("v", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("v", std::numeric_limits<float>::infinity());
    EXPECT_EQ(errors_.size(), 2u);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetFloat("v"), 0.25f);
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(PlayerPrefsTest, AMissingFolderIsCreatedOnFirstWrite) {
    DataPath::Set(dir_ / "nested" / "deeper");
    PlayerPrefs::Reload();
    // Reading from a folder that does not exist gives the default and logs nothing. The write that
    // follows creates both missing levels.
    EXPECT_EQ(PlayerPrefs::GetInt("x", 4), 4);
    PlayerPrefs::SetInt("x", 5);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 5);
    EXPECT_TRUE(fs::exists(dir_ / "nested" / "deeper" / "prefs.json"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, ASymlinkPlantedAtTheOldTemporaryNameIsNotWrittenThrough) {
    const fs::path victim = dir_ / "victim.txt";
    WriteAll(victim, "not yours");
    // The link carries a temporary name that could be predicted from the process id. Writing
    // through it would change victim.txt.
    fs::create_symlink(victim, dir_ / ("prefs.json." + std::to_string(::getpid()) + ".tmp"));

    PlayerPrefs::SetInt("Stage", 7);
    EXPECT_EQ(ReadAll(victim), "not yours");
    // symlink_status looks at the entry itself. Plain status would follow a link and report the
    // regular file behind it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File()))) << "prefs.json is a link, not a file";
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 7);
    // The streamed part is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Sets values in `data` while it cannot be written, then calls `unblock` and saves.
void ExpectValuesKeptUntilWritable(const fs::path& data, const std::vector<std::string>& errors,
                                   const std::function<void()>& unblock) {
    DataPath::Set(data);
    PlayerPrefs::Reload();
    // Errors are counted from here because the caller's list may already hold some. The reference
    // sees new entries as the sink adds them.
    const size_t before = errors.size();
    PlayerPrefs::SetInt("a", 1);
    // One report per failed write: before + 1 for "a", + 2 for "b" and + 3 for the explicit Save.
    ASSERT_EQ(errors.size(), before + 1);
    EXPECT_NE(errors.back().find((data / "prefs.json").string()), std::string::npos) << errors.back();
    PlayerPrefs::SetString("b", "two");
    EXPECT_EQ(errors.size(), before + 2);
    // Failed writes do not undo the assignment: both values can still be read from memory.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "two");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(errors.size(), before + 3);

    unblock();
    // One Save stores both values, including those whose own writes failed earlier. The Reload
    // below proves they come from the file.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(errors.size(), before + 3);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "two");
}

TEST_F(PlayerPrefsTest, AnUnwritableFolderLogsEachFailureAndKeepsValuesInMemory) {
    {
        SCOPED_TRACE("a file stands where the folder's parent should be");
        // A regular file cannot contain a folder, so creating blocker/data fails until the file is
        // removed. This works for root too, so it needs no skip.
        const fs::path blocker = dir_ / "blocker";
        WriteAll(blocker, "x");
        ExpectValuesKeptUntilWritable(blocker / "data", errors_, [&] { fs::remove(blocker); });
    }
    {
        SCOPED_TRACE("the folder is locked");
        fs::create_directories(dir_ / "locked");
        // Declared outside the helper so that the lambda can unlock it halfway through; the later
        // destructor call then does nothing.
        LockedFolder lock(dir_ / "locked");
        if (!lock.locked()) GTEST_SKIP() << "cannot make a folder unchangeable here";
        ExpectValuesKeptUntilWritable(dir_ / "locked", errors_, [&] { lock.Unlock(); });
    }
}

// The damaged file must survive as long as no copy of it exists. A new value therefore stays in
// memory until the file can be renamed.
TEST_F(PlayerPrefsTest, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    WriteAll(File(), "{oops");
    LockedFolder lock(dir_);
    if (!lock.locked()) GTEST_SKIP() << "cannot make a folder unchangeable here";

    // The first access loads the file, finds the damage and tries to move the file aside, which
    // the locked folder prevents. Both facts end up in a single error.
    EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1), 1);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("could not be moved aside"), std::string::npos) << errors_[0];
    // The write is refused with a second error, so the old bytes remain on disk while 5 is
    // available in memory.
    PlayerPrefs::SetInt("Stage", 5);
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_EQ(ReadAll(File()), "{oops");
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 5);

    lock.Unlock();
    // With the folder unlocked, Save first moves the damaged file aside and then writes the new
    // one, without a further error.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged"), "{oops");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 5);
    EXPECT_EQ(errors_.size(), 2u);
}

struct DamagedCase {
    // Becomes the suffix of the generated test name, so GoogleTest accepts just letters, digits
    // and underscores here.
    const char* name;
    std::string contents;
    const char* problem;  // part of the message that says what is wrong
};

class PlayerPrefsDamagedTest : public PlayerPrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

// One bad entry discards the whole file: for {"Stage": 3, "Sound": true} the sound Stage is
// dropped as well, and GetInt returns the default 7.
TEST_P(PlayerPrefsDamagedTest, IsReportedOnceReadAsEmptyAndKeptAside) {
    const DamagedCase& c = GetParam();
    WriteAll(File(), c.contents);

    EXPECT_EQ(PlayerPrefs::GetInt("Stage", 7), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("Stage"));
    EXPECT_EQ(PlayerPrefs::GetString("Name", "d"), "d");
    // Three reads have happened by now, but the damage is reported by the first one alone.
    ASSERT_EQ(errors_.size(), 1u);
    const std::string& message = errors_[0];
    EXPECT_NE(message.find(File().string() + " is damaged"), std::string::npos) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    EXPECT_NE(message.find("prefs.json.damaged"), std::string::npos) << message;

    EXPECT_TRUE(PlayerPrefs::LoadFoundDamage());

    PlayerPrefs::SetInt("Stage", 2);
    // The write creates a new prefs.json and leaves the damaged bytes untouched under the other
    // name.
    EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged"), c.contents);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), 2);
    EXPECT_FALSE(PlayerPrefs::LoadFoundDamage());  // the rewritten file is sound
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(FileNames(dir_), (std::vector<std::string>{"prefs.json", "prefs.json.damaged"}));
}

// The cases cover broken syntax, JSON of a kind the store does not hold, and numbers out of range:
// 3000000000 exceeds the int maximum 2147483647, 1e300 fits a double but not a float, and 1e999
// does not fit a double either. Paths count array elements from 0, so the broken third element of
// Name is /Name/2.
INSTANTIATE_TEST_SUITE_P(
    Files, PlayerPrefsDamagedTest,
    ::testing::Values(DamagedCase{"BadJson", "{\"Stage\": 3,", "invalid JSON"},
                      DamagedCase{"Garbage", "\x01\x02 not json", "invalid JSON"},
                      DamagedCase{"Array", "[1, 2, 3]", "an array, not an object"},
                      DamagedCase{"Boolean", "{\"Stage\": 3, \"Sound\": true}", "\"Sound\" is a boolean"},
                      DamagedCase{"Null", "{\"Name\": null}", "\"Name\" is null"},
                      DamagedCase{"Nested", "{\"Name\": {\"a\": 1}}", "\"Name\" is an object"},
                      DamagedCase{"IntTooLarge", "{\"Stage\": 3000000000}", "does not fit an int"},
                      DamagedCase{"FloatTooLarge", "{\"Volume\": 1e300}", "does not fit a float"},
                      DamagedCase{"DuplicateKey", "{\"Stage\": 3, \"Stage\": 4}", "/Stage: duplicate key \"Stage\""},
                      DamagedCase{"SyntaxDeepInside", "{\"Name\": [1, 2, tru]}", "/Name/2: invalid JSON"},
                      DamagedCase{"NumberOverflow", "{\"Volume\": 1e999}", "/Volume: number out of range: 1e999"},
                      DamagedCase{"BadUtf8", "{\"Name\": \"\xFF\"}", "invalid JSON"},
                      DamagedCase{"Empty", "", "empty"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Unlike a damaged file, a value of an unexpected type costs just its own key: "other" is still
// read as 30.
TEST_F(PlayerPrefsTest, AStoredValueOfAnotherTypeIsReportedOnceAndTheFileKeptBeforeItIsWritten) {
    const struct {
        const char* name;
        std::string contents;
        std::function<void()> read;  // reads "k" as another type than stored
        // Follows directly after the file's path in the message, hence the leading colon.
        const char* problem;
    } cases[] = {
        {"text for an int", R"({"k": "4", "other": 30})", [] { EXPECT_EQ(PlayerPrefs::GetInt("k", 1), 1); },
         ": /k: \"4\" is a string, not an int; the default 1 is used"},
        {"fraction for an int", R"({"k": 4.5, "other": 30})", [] { EXPECT_EQ(PlayerPrefs::GetInt("k", 1), 1); },
         ": /k: 4.5 is a float, not an int; the default 1 is used"},
        {"int for a string", R"({"k": 4, "other": 30})", [] { EXPECT_EQ(PlayerPrefs::GetString("k", "x"), "x"); },
         ": /k: 4 is an int, not a string; the default \"x\" is used"},
        {"int for a float", R"({"k": 4, "other": 30})", [] { EXPECT_EQ(PlayerPrefs::GetFloat("k", 0.5f), 0.5f); },
         ": /k: 4 is an int, not a float; the default 0.5 is used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each starts with an empty folder; otherwise the copy
        // kept by the previous case would still be there.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteAll(File(), c.contents);
        PlayerPrefs::Reload();
        errors_.clear();
        c.read();
        // The second read must return the default again without another report.
        c.read();
        EXPECT_EQ(PlayerPrefs::GetInt("other"), 30) << "the other values are used";
        ASSERT_EQ(errors_.size(), 1u) << "said once";
        EXPECT_NE(errors_[0].find(File().string() + c.problem), std::string::npos) << errors_[0];
        EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged"), c.contents) << "kept before anything is written";
        // The file is copied here, not moved: the original stays in place because its other values
        // are still in use.
        EXPECT_EQ(ReadAll(File()), c.contents);

        PlayerPrefs::SetInt("k", 2);
        EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged"), c.contents);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("other"), 30);
        // Overwriting the bad value brings neither a second report nor a second copy.
        EXPECT_EQ(errors_.size(), 1u);
        EXPECT_EQ(FileNames(dir_), (std::vector<std::string>{"prefs.json", "prefs.json.damaged"}));
    }
}

TEST_F(PlayerPrefsTest, DamageFoundIsOnlyThatOfTheFileRead) {
    EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1), 1);  // no file: a first launch
    EXPECT_FALSE(PlayerPrefs::LoadFoundDamage());
    PlayerPrefs::SetString("Stage", "three");
    PlayerPrefs::RejectValue("Stage", "is not a number");  // set in this run, not read from the file
    EXPECT_FALSE(PlayerPrefs::LoadFoundDamage());
    // The string "three" now comes from the file, so reading it as an int counts as damage, which
    // it did not while it was a value of this run.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1), 1);  // the file's value of another type
    EXPECT_TRUE(PlayerPrefs::LoadFoundDamage());
    // Reload clears the finding. Asking for the key loads the file again without marking damage,
    // since HasKey does not look at the type.
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("Stage"));
    PlayerPrefs::RejectValue("Stage", "is below 1");
    EXPECT_TRUE(PlayerPrefs::LoadFoundDamage());
}

TEST_F(PlayerPrefsTest, ARejectedValueIsDroppedReportedAndItsFileKeptOnce) {
    const std::string contents = R"({"Stage": 0, "Score": 7})";
    WriteAll(File(), contents);
    // Keys come back sorted by name, not in file order: the file lists Stage before Score.
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"Score", "Stage"}));
    EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1), 0);
    // The value is a valid int, so the store accepts it; the caller applies its own limit and
    // hands the key back. The value is dropped from memory, and the file is copied before it can
    // be overwritten.
    PlayerPrefs::RejectValue("Stage", "is below 1");
    EXPECT_FALSE(PlayerPrefs::HasKey("Stage"));
    EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1), 1);
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"Score"});
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(File().string() + ": /Stage: 0 is below 1"), std::string::npos) << errors_[0];
    EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged"), contents);
    EXPECT_EQ(ReadAll(File()), contents) << "nothing is written yet";

    // Found again in the next run: the copy already there serves.
    PlayerPrefs::Reload();
    PlayerPrefs::RejectValue("Stage", "is below 1");
    // Rejecting a key that does not exist logs nothing, so the total is 2: one report from each of
    // the two runs.
    PlayerPrefs::RejectValue("Missing", "is not there");
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_EQ(FileNames(dir_), (std::vector<std::string>{"prefs.json", "prefs.json.damaged"}));

    // A value set in this run is not the file's: it is reported, but the file holds no copy of it.
    PlayerPrefs::SetInt("Stage", -4);
    PlayerPrefs::Reload();
    PlayerPrefs::SetInt("Stage", -5);
    PlayerPrefs::RejectValue("Stage", "is below 1");
    EXPECT_EQ(errors_.size(), 3u);
    EXPECT_EQ(errors_[2].find("kept as"), std::string::npos) << errors_[2];
    EXPECT_EQ(FileNames(dir_), (std::vector<std::string>{"prefs.json", "prefs.json.damaged"}));
}

TEST_F(PlayerPrefsTest, DamagedCopiesNeverReplaceEachOther) {
    // Occupies the usual name for the copy, so the following ones have to move on to .1 and .2.
    WriteAll(dir_ / "prefs.json.damaged", "first");
    // Neither text is valid JSON. In each round SetInt loads the file, sets it aside and writes a
    // new one, which the next round replaces with damaged content again.
    for (const std::string& contents : {std::string("second"), std::string("third")}) {
        WriteAll(File(), contents);
        PlayerPrefs::Reload();
        PlayerPrefs::SetInt("x", 1);
    }
    EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged"), "first");
    EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged.1"), "second");
    EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged.2"), "third");
    EXPECT_EQ(errors_.size(), 2u);
    for (const std::string& e : errors_) EXPECT_NE(e.find("is damaged"), std::string::npos) << e;
}

// The writer child: loops forever writing Stage = i and Score = 10 * i, continuing
// from the stored Stage, and says on `ready` when its first pair is written.
// Any logged error ends it with status 3.
[[noreturn]] void RunWriter(int ready, bool batched) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Replaces the sink inherited from the test process. _exit ends the child without running exit
    // handlers or flushing buffers that were copied by fork.
    Debug::SetSink([](LogType type, std::string_view) {
        if (type == LogType::Error) ::_exit(3);
    });
    PlayerPrefs::Reload();
    // If Stage were missing, counting would go on from -999, and the parent's check for a growing
    // Stage would fail.
    int i = PlayerPrefs::GetInt("Stage", -1000);
    bool told = false;
    for (;;) {
        ++i;
        if (batched) {
            // Both keys go out in one write, so a kill cannot leave a new Stage beside an old
            // Score.
            PlayerPrefs::SetInts({{"Stage", i}, {"Score", 10 * i}});
        } else {
            // Two separate writes: a kill between them leaves the new Stage with the Score of the
            // step before.
            PlayerPrefs::SetInt("Stage", i);
            PlayerPrefs::SetInt("Score", 10 * i);
        }
        // Reported once, after the first pair is complete. The parent kills after reading this
        // byte, so each round stores at least one new Stage.
        if (!told) {
            const char byte = 1;
            if (::write(ready, &byte, 1) != 1) ::_exit(4);
            told = true;
        }
    }
}

// The parameter chooses between one write for both keys (true) and one write per key (false).
class PlayerPrefsCrashTest : public PlayerPrefsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerPrefsCrashTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    const bool batched = GetParam();
    // Gives the first child a file to continue from, with both keys present.
    PlayerPrefs::SetInts({{"Stage", 0}, {"Score", 0}});
    // The fixed seed repeats the same series of delays on each run. Spread over 0 to 4000
    // microseconds, the kills hit different points of a write.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int previousStage = 0;

    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // RunWriter does not return, so the child cannot run on into the rest of the test.
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(fds[1], batched);
        }
        ::close(fds[1]);
        // The parent has closed its own write end, so if the child dies early the read below
        // returns 0 instead of blocking for good.
        char byte = 0;
        const ssize_t got = ::read(fds[0], &byte, 1);
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so the file no longer changes while it is examined. The
        // check of got comes afterwards so that its message can include the exit status.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the writer ended before its first write, status " << status;
        // Exit status 3 would mean that the child logged an error, and 4 that it could not report
        // to the pipe.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;

        const std::string text = ReadAll(File());
        // With exceptions turned off, a parse failure yields a discarded value, and the test can
        // print the torn text.
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << "torn file: " << text;
        ASSERT_TRUE(json.is_object() && json.size() == 2 && json["Stage"].is_number_integer() &&
                    json["Score"].is_number_integer())
            << text;
        const int stage = json["Stage"].get<int>();
        const int score = json["Score"].get<int>();
        // The child starts at the stored Stage plus one and has finished a pair before it is
        // killed, so the number must grow from round to round.
        EXPECT_GT(stage, previousStage) << "a completed write was lost";
        if (batched) {
            EXPECT_EQ(score, 10 * stage) << text;
        } else {
            // With Stage 8, a Score of 80 means that both writes arrived, and 70 that the kill
            // fell between them.
            EXPECT_TRUE(score == 10 * stage || score == 10 * (stage - 1)) << text;
        }
        previousStage = stage;

        // The parent's memory predates the child's writes, which exist in the file alone, so it
        // has to load again.
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("Stage"), stage);
        EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.json"})
            << "a dead writer's temporary file stays";
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

INSTANTIATE_TEST_SUITE_P(Writes, PlayerPrefsCrashTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs in the test output, where GoogleTest would
                             // otherwise number them 0 and 1.
                             return std::string(info.param ? "Batched" : "OneKeyAtATime");
                         });

}  // namespace
}  // namespace engine
