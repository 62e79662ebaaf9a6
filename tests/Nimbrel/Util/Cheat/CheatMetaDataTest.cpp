/*
 * Exercises the stored state of the cheat menu: a hash that identifies a cheat, text forms for
 * float and bool statuses, and a JSON file holding the last selected group and the statuses. The
 * fixture gives a test its own data folder, and CreateMetaData reads whatever file lies there, so
 * a test plants its file first and creates the object afterwards. Setters save straight away, so
 * file contents are compared right after a call and reloaded through a second CreateMetaData. Bad
 * content is logged and replaced by defaults in memory; the old text moves to the .damaged path
 * only when the next save happens.
 */
#include <gtest/gtest.h>

#include <string>

#include "Nimbrel/Util/Cheat/Scripts/MetaData/CheatMetaData.h"
#include "support/FileTests.h"
#include "support/ScratchDataDir.h"
#include "support/TestWorld.h"

namespace {

using Velmora::Util::Cheat::MetaData::CheatMetaData;
using testing_support::LogCapture;
using testing_support::ReadAll;
using testing_support::WriteAll;

// The expected numbers are pinned because the saved file identifies a cheat by this hash alone. If
// the algorithm changed, statuses already on disk would no longer match their cheats. The hashed
// text is the group, an underscore and the cheat name, as in "AppInfo_Product Id".
TEST(CheatMetaData, HashesUtf16UnitsLikeThePlatformDid) {
    const struct {
        const char* text;
        // Signed 32-bit, so negative hashes such as -1760514210 are ordinary values and must
        // survive storage as they are.
        std::int32_t hash;
    } cases[] = {
        {"", 371857150},
        {"AppInfo_Product Id", 381682118},
        {"AppInfo_BuildVersion", -1760514210},
        // Korean: one UTF-16 unit per syllable.
        {"게임_속도", 601406094},
        // Outside the Basic Multilingual Plane: a surrogate pair, two units.
        {"AppInfo_\xF0\x9F\x94\x94", 1572576989},
    };
    for (const auto& c : cases) EXPECT_EQ(CheatMetaData::GroupCheatHash(c.text), c.hash) << c.text;
    // The walk stops at a zero unit.
    EXPECT_EQ(CheatMetaData::GroupCheatHash(std::string_view("AB\0CD", 5)), CheatMetaData::GroupCheatHash("AB"));
}

TEST(CheatMetaData, FloatStatusesAreInvariantShortestAndFiniteOnly) {
    EXPECT_EQ(CheatMetaData::FloatText(0.1f), "0.1");
    EXPECT_EQ(CheatMetaData::FloatText(2.5f), "2.5");
    EXPECT_EQ(CheatMetaData::FloatText(-3.0f), "-3");
    EXPECT_EQ(CheatMetaData::FloatText(1.0e-7f), "1e-07");
    // 1/3 has no exact decimal form and 3.4e38 lies just under the float maximum, so these values
    // show that the shortest text still carries enough digits to return the same float.
    for (float v : {0.1f, 1.0f / 3.0f, 123456.78f, -0.0f, 3.4e38f}) {
        float back = 0.0f;
        ASSERT_TRUE(CheatMetaData::TryParseFloat(CheatMetaData::FloatText(v), back)) << v;
        EXPECT_EQ(back, v);
    }
    // Spaces around a number and a leading plus are accepted. Named non-finite values are refused,
    // and so is "1e39", which is a valid number but exceeds the float maximum of about 3.4e38. The
    // comma in "1,5" is not taken as a decimal point.
    const struct {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {" 1.5 ", true, 1.5f}, {"+2", true, 2.0f},   {"-0.25", true, -0.25f}, {"1e3", true, 1000.0f},
        {"NaN", false, 0},     {"nan", false, 0},    {"Infinity", false, 0},  {"-inf", false, 0},
        {"1e39", false, 0},    {"1,5", false, 0},    {"", false, 0},          {"abc", false, 0},
        {"++1", false, 0},     {"1.5x", false, 0},
    };
    for (const auto& c : cases) {
        // 42 is the value of no row, so finding it afterwards proves that a failed parse leaves
        // the output argument untouched.
        float v = 42.0f;
        EXPECT_EQ(CheatMetaData::TryParseFloat(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 42.0f) << c.text;
    }
    const struct {
        const char* text;
        bool ok;
        bool value;
    } bools[] = {{"True", true, true}, {" false ", true, false}, {"TRUE", true, true},
                 {"", false, false},   {"1", false, false},      {"yes", false, false}};
    for (const auto& c : bools) {
        bool v = false;
        EXPECT_EQ(CheatMetaData::TryParseBool(c.text, v), c.ok) << c.text;
        // For refused texts only the return value is checked; the value column of those rows is
        // filler.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// Member order matters here: the two paths are built from data_, so the scratch folder has to be
// declared, and thus constructed, before them.
class CheatMetaDataFile : public ::testing::Test {
protected:
    testing_support::ScratchDataDir data_{"cheatmeta"};
    std::filesystem::path file_ = data_.path() / "cheat_metafile.json";
    std::filesystem::path damaged_ = data_.path() / "cheat_metafile.json.damaged";
};

TEST_F(CheatMetaDataFile, PathFollowsTheDataFolderWhenCreated) {
    EXPECT_EQ(CheatMetaData::FILE_PATH(), file_);
    EXPECT_EQ(CheatMetaData::CreateMetaData()->FilePath(), file_);
}

TEST_F(CheatMetaDataFile, RoundTripKeepsMembersInOrder) {
    LogCapture log;
    auto data = CheatMetaData::CreateMetaData();
    EXPECT_EQ(data->LastSelectGroupIndex(), 0);
    EXPECT_TRUE(data->CheatStatusDatas().empty());
    EXPECT_FALSE(std::filesystem::exists(file_));  // nothing written at creation

    // Asking for a cheat that has no entry returns an empty status and also adds an entry. That is
    // why hash 381682118 with an empty status heads the expected file although it was never set.
    EXPECT_EQ(data->GetStatus("AppInfo", "Product Id"), "");
    data->SetStatus("Game", "God mode", "True");
    // Group and name both contain text outside ASCII, and the bell sign needs a surrogate pair, so
    // this entry is found again only if the hash is the same on saving and on loading.
    data->SetStatus("게임", "속도 \xF0\x9F\x94\x94", "2.5");
    data->SetLastSelectGroupIndex(2);
    // The comparison is byte for byte, including the four-space indent and the final newline. The
    // index comes first although it was set last, and the entries stand in the order in which the
    // cheats were first used. Group and cheat names are not stored, only their hash.
    EXPECT_EQ(ReadAll(file_), R"({
    "_lastSelectGroupIndex": 2,
    "_cheatStatusDatas": [
        {
            "GroupCheatHash": 381682118,
            "Status": ""
        },
        {
            "GroupCheatHash": )" + std::to_string(CheatMetaData::GroupCheatHash("Game_God mode")) + R"(,
            "Status": "True"
        },
        {
            "GroupCheatHash": )" + std::to_string(CheatMetaData::GroupCheatHash("게임_속도 \xF0\x9F\x94\x94")) + R"(,
            "Status": "2.5"
        }
    ]
}
)");
    // A second object has to get its data from the disk. The silent log and the absent .damaged
    // file show that the writer's own output counts as intact when it is read.
    auto again = CheatMetaData::CreateMetaData();
    EXPECT_EQ(again->LastSelectGroupIndex(), 2);
    EXPECT_EQ(again->GetStatus("Game", "God mode"), "True");
    EXPECT_EQ(again->GetStatus("게임", "속도 \xF0\x9F\x94\x94"), "2.5");
    EXPECT_EQ(again->CheatStatusDatas().size(), 3u);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(damaged_));
}

// Recovery is as fine as the text allows. Text that does not parse loses everything, so the
// truncated row reads index 0 although it says 1. In a parsed object only the bad member or entry
// falls back, so a good entry after a bad one still gives "True".
TEST_F(CheatMetaDataFile, DamagedFilesAreReportedDefaultedAndKept) {
    const std::int32_t god = CheatMetaData::GroupCheatHash("Game_God mode");
    // A well-formed entry that is spliced into many rows; whether its status is read back shows if
    // the damage beside it stayed contained.
    const std::string entry = R"({"GroupCheatHash": )" + std::to_string(god) + R"(, "Status": "True"})";
    const struct {
        const char* name;
        std::string text;
        int index;             // what is read
        const char* godStatus; // the status of Game/God mode read
        const char* where;     // in the logged line
    } cases[] = {
        {"not JSON", "{\"_lastSelectGroupIndex\": 1,", 0, "", "cheat_metafile.json"},
        {"truncated", "{\"_lastSelectGroupIndex\": 1, \"_cheatStatusDatas\": [" + entry, 0, "", "cheat_metafile.json"},
        {"not an object", "[1, 2]", 0, "", "expected an object"},
        {"index missing", "{\"_cheatStatusDatas\": [" + entry + "]}", 0, "True", "/_lastSelectGroupIndex: missing"},
        {"index null", "{\"_lastSelectGroupIndex\": null, \"_cheatStatusDatas\": [" + entry + "]}", 0, "True",
         "/_lastSelectGroupIndex: expected an integer, got null"},
        {"index mistyped", "{\"_lastSelectGroupIndex\": \"2\", \"_cheatStatusDatas\": [" + entry + "]}", 0, "True",
         "/_lastSelectGroupIndex: expected an integer, got a string"},
        {"index fractional", "{\"_lastSelectGroupIndex\": 1.5, \"_cheatStatusDatas\": []}", 0, "",
         "/_lastSelectGroupIndex: expected an integer"},
        {"index out of range", "{\"_lastSelectGroupIndex\": 4294967296, \"_cheatStatusDatas\": []}", 0, "",
         "/_lastSelectGroupIndex: out of the 32-bit range"},
        {"list missing", "{\"_lastSelectGroupIndex\": 3}", 3, "", "/_cheatStatusDatas: missing"},
        {"list mistyped", "{\"_lastSelectGroupIndex\": 3, \"_cheatStatusDatas\": {}}", 3, "",
         "/_cheatStatusDatas: expected an array, got an object"},
        {"entry mistyped", "{\"_lastSelectGroupIndex\": 3, \"_cheatStatusDatas\": [7, " + entry + "]}", 3, "True",
         "/_cheatStatusDatas/0: expected an object"},
        {"hash beyond 32 bits",
         "{\"_lastSelectGroupIndex\": 3, \"_cheatStatusDatas\": [{\"GroupCheatHash\": 4294967296, \"Status\": \"x\"}, " +
             entry + "]}",
         3, "True", "/_cheatStatusDatas/0/GroupCheatHash: out of the 32-bit range: 4294967296"},
        {"hash missing", "{\"_lastSelectGroupIndex\": 3, \"_cheatStatusDatas\": [{\"Status\": \"x\"}]}", 3, "",
         "/_cheatStatusDatas/0/GroupCheatHash: missing"},
        {"status null",
         "{\"_lastSelectGroupIndex\": 3, \"_cheatStatusDatas\": [{\"GroupCheatHash\": " + std::to_string(god) +
             ", \"Status\": null}]}",
         3, "", "/_cheatStatusDatas/0/Status: expected a string, got null"},
        {"status mistyped",
         "{\"_lastSelectGroupIndex\": 3, \"_cheatStatusDatas\": [{\"GroupCheatHash\": " + std::to_string(god) +
             ", \"Status\": true}]}",
         3, "", "/_cheatStatusDatas/0/Status: expected a string, got a boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a .damaged file left by the previous row could be mistaken for the one
        // this row has to produce.
        std::filesystem::remove(damaged_);
        WriteAll(file_, c.text);
        LogCapture log;
        auto data = CheatMetaData::CreateMetaData();
        // Must stop the test on failure, because the messages further down index the first logged
        // line.
        ASSERT_GE(log.lines().size(), 1u);
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.type, engine::LogType::Error);
            EXPECT_EQ(line.text.rfind("[Velmora.CheatMetaData.CreateMetaData] Failed to load CheatMetaData: ", 0), 0u)
                << line.text;
        }
        EXPECT_TRUE(log.Contains(file_.string())) << log.lines()[0].text;
        EXPECT_TRUE(log.Contains(c.where)) << log.lines()[0].text;
        EXPECT_EQ(data->LastSelectGroupIndex(), c.index);
        // In rows that expect an empty status the cheat may have no entry at all, and the lookup
        // must still not touch the file, as the next check shows.
        EXPECT_EQ(data->GetStatus("Game", "God mode"), c.godStatus);
        EXPECT_EQ(ReadAll(file_), c.text);  // nothing written yet

        // The first save after a bad load has to preserve the old text before the file is
        // replaced. What was salvaged is saved along with the new status: in the "list missing"
        // row the index 3 is still there on rereading.
        data->SetStatus("Game", "Speed", "2");
        EXPECT_EQ(ReadAll(damaged_), c.text);
        auto reread = CheatMetaData::CreateMetaData();
        EXPECT_EQ(reread->GetStatus("Game", "Speed"), "2");
        EXPECT_EQ(reread->LastSelectGroupIndex(), c.index);
    }
}

TEST_F(CheatMetaDataFile, UnknownMembersAreIgnoredQuietly) {
    WriteAll(file_, R"({"_lastSelectGroupIndex": 1, "extra": [1], "_cheatStatusDatas": [
        {"GroupCheatHash": -5, "Status": "a", "note": "hand edit"}]})");
    LogCapture log;
    auto data = CheatMetaData::CreateMetaData();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(data->LastSelectGroupIndex(), 1);
    ASSERT_EQ(data->CheatStatusDatas().size(), 1u);
    EXPECT_EQ(data->CheatStatusDatas()[0].GroupCheatHash, -5);
    // This forces a save. Unknown members do not count as damage, so the save must not set the old
    // file aside.
    data->SetLastSelectGroupIndex(0);
    EXPECT_FALSE(std::filesystem::exists(damaged_));
}

TEST_F(CheatMetaDataFile, AnInterruptedWriteLeavesThePreviousFileWhole) {
    auto data = CheatMetaData::CreateMetaData();
    data->SetStatus("Game", "Name", "before");
    const std::string before = ReadAll(file_);
    // The limit leaves 64 bytes beyond the present file size, so a status of 4096 characters
    // cannot fit and the save has to fail. The callback returns whether that failure was logged.
    const bool failedCleanly = testing_support::InChildWithFileSizeLimit(before.size() + 64, [&] {
        LogCapture log;
        data->SetStatus("Game", "Name", std::string(4096, 'x'));
        return log.Contains("[Velmora.CheatMetaData.SaveMetaData] Failed to save CheatMetaData: ");
    });
    EXPECT_TRUE(failedCleanly);
    // The old text must be complete after the failure, which rules out writing the new text
    // directly over the existing file.
    EXPECT_EQ(ReadAll(file_), before);
    EXPECT_EQ(CheatMetaData::CreateMetaData()->GetStatus("Game", "Name"), "before");
}

}  // namespace
