/*
 * Checks how stored progress is read when the preferences file holds good, out-of-range, mistyped
 * or misnamed values. Each case writes a raw JSON file, reads it through StoredProgress and then
 * looks at the returned numbers, the log and the files on disk. A case with a problem goes on to
 * save new progress and shows that the copy of the old file survives.
 */
#include "Scripts/StoredProgress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/DataPath.h"
#include "engine/core/PlayerPrefs.h"
#include "support/TestWorld.h"

using engine::PlayerPrefs;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoredProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. The folder itself is made by Store.
        dir_ = fs::temp_directory_path() / ("ringaway-progress-" + std::to_string(::getpid()));
        engine::DataPath::Set(dir_);
    }
    void TearDown() override {
        PlayerPrefs::Reload();
        engine::DataPath::Reset();
        fs::remove_all(dir_);
    }
    // A data folder holding only `contents` as its preferences file.
    void Store(const std::string& contents) {
        // Also removes the .damaged copy of the case before, which would otherwise break the check
        // that a good file leaves none.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The temporary stream closes at the end of the statement, so the reload below sees the
        // full text.
        std::ofstream(dir_ / "prefs.json", std::ios::binary) << contents;
        PlayerPrefs::Reload();
    }

    fs::path dir_;
    testing_support::LogCapture log_;
};

TEST_F(StoredProgressTest, StoredValuesTheGameCannotUseAreReportedAndTheDefaultsUsed) {
    const struct {
        const char* name;
        std::string contents;
        int stage, score;
        const char* problem;  // after "<file>: ", or "" for none
    } cases[] = {
        {"progress", R"({"Stage": 4, "Score": 10})", 4, 10, ""},
        {"the top of the range", R"({"Stage": 2147483647, "Score": 2147483647})", INT_MAX, INT_MAX, ""},
        {"stage zero", R"({"Stage": 0, "Score": 5})", 1, 5, "/Stage: 0 is below the first stage; stage 1 is played instead"},
        {"negative stage", R"({"Stage": -2147483648})", 1, 0, "/Stage: -2147483648 is below the first stage"},
        {"negative score", R"({"Stage": 3, "Score": -1})", 3, 0, "/Score: -1 is negative; 0 is used instead"},
        {"stage as text", R"({"Stage": "4", "Score": 5})", 1, 5, "/Stage: \"4\" is a string, not an int; the default 1 is used"},
        {"stage as a fraction", R"({"Stage": 4.5})", 1, 0, "/Stage: 4.5 is a float, not an int; the default 1 is used"},
        {"misspelt key", R"({"stage": 4, "Score": 5})", 1, 5,
         "/stage: 4 is under a key the game does not store (only \"Stage\" and \"Score\"); it is left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.contents);
        // Counting starts just before the reads, so the single error expected below covers all
        // three of them together.
        log_.Clear();
        EXPECT_EQ(StoredProgress::Stage(), c.stage);
        EXPECT_EQ(StoredProgress::Score(), c.score);
        EXPECT_EQ(PlayerPrefs::GetInt("Stage", 1), c.stage) << "later reads get the same";
        EXPECT_EQ(ReadAll(dir_ / "prefs.json"), c.contents) << "reading writes nothing";
        if (*c.problem == '\0') {
            EXPECT_EQ(log_.Count(engine::LogType::Error), 0u);
            EXPECT_FALSE(fs::exists(dir_ / "prefs.json.damaged"));
            // The case with INT_MAX leaves here, so c.stage + 1 further down cannot overflow.
            continue;
        }
        ASSERT_EQ(log_.Count(engine::LogType::Error), 1u) << "said once";
        const std::string& message = log_.lines().front().text;
        EXPECT_NE(message.find((dir_ / "prefs.json").string() + ": " + c.problem), std::string::npos) << message;
        EXPECT_NE(message.find("kept as " + (dir_ / "prefs.json.damaged").string()), std::string::npos) << message;
        EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged"), c.contents) << "kept before anything is written";

        // The next round's progress is written over it; the copy stays.
        PlayerPrefs::SetInts({{"Stage", c.stage + 1}, {"Score", c.score}});
        // Drops the values in memory, so the check below proves that the new progress reached the
        // disk.
        PlayerPrefs::Reload();
        EXPECT_EQ(StoredProgress::Stage(), c.stage + 1);
        EXPECT_EQ(ReadAll(dir_ / "prefs.json.damaged"), c.contents);
        EXPECT_EQ(log_.Count(engine::LogType::Error), 1u) << "the new file is clean";
    }
}

}  // namespace
