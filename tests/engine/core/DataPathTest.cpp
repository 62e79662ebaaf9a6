/*
 * Tests where DataPath puts the game's data and how it creates that folder. An override wins, then
 * XDG_DATA_HOME, then HOME, and last a folder under the current one. These sources are shared by
 * the whole process, so the fixture restores the two variables after each test and drops the
 * override both before and after it.
 */
#include "engine/core/DataPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Saves XDG_DATA_HOME, HOME and the override, and puts them back.
class DataPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate getenv's pointer. nullopt
            // means the variable was not set, which differs from set but empty.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        DataPath::Reset();
    }

    void TearDown() override {
        // Must list the names in the same order as SetUp, since saved_ holds values by position
        // only.
        const char* names[] = {"XDG_DATA_HOME", "HOME"};
        for (size_t i = 0; i < saved_.size(); ++i) SetEnv(names[i], saved_[i]);
        DataPath::Reset();
    }

    // nullopt removes the variable, while an empty string sets it to nothing; the cases below need
    // both.
    static void SetEnv(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::vector<std::optional<std::string>> saved_;
};

struct PathCase {
    const char* name;
    std::optional<std::string> overridePath;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;  // "" for <current folder>/ringaway-data
};

class DataPathChoiceTest : public DataPathTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DataPathChoiceTest, PicksTheFirstUsableSource) {
    const PathCase& c = GetParam();
    SetEnv("XDG_DATA_HOME", c.xdg);
    SetEnv("HOME", c.home);
    // Without an override in the case, Set is not called at all, so DataPath stays as SetUp's
    // Reset left it.
    if (c.overridePath) DataPath::Set(*c.overridePath);
    const fs::path expected = c.expected.empty() ? fs::current_path() / "ringaway-data" : fs::path(c.expected);
    EXPECT_EQ(DataPath::Get(), expected);
}

// A relative override is used as given, but a relative XDG_DATA_HOME is passed over: "rel/xdg"
// with HOME "/home/u" gives "/home/u/.local/share/ringaway". Empty variables are treated like
// unset ones.
INSTANTIATE_TEST_SUITE_P(
    Sources, DataPathChoiceTest,
    ::testing::Values(
        PathCase{"Override", "/custom/dir", "/xdg", "/home/u", "/custom/dir"},
        PathCase{"RelativeOverride", "saves", "/xdg", "/home/u", "saves"},
        PathCase{"Xdg", std::nullopt, "/xdg", "/home/u", "/xdg/ringaway"},
        PathCase{"EmptyXdg", std::nullopt, "", "/home/u", "/home/u/.local/share/ringaway"},
        PathCase{"RelativeXdg", std::nullopt, "rel/xdg", "/home/u", "/home/u/.local/share/ringaway"},
        PathCase{"Home", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/ringaway"},
        PathCase{"Nothing", std::nullopt, std::nullopt, std::nullopt, ""},
        PathCase{"EmptyHome", std::nullopt, std::nullopt, "", ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(DataPathTest, ResetAndAnEmptyPathDropTheOverride) {
    SetEnv("XDG_DATA_HOME", std::string("/xdg"));
    DataPath::Set("/custom");
    DataPath::Reset();
    EXPECT_EQ(DataPath::Get(), fs::path("/xdg/ringaway"));
    DataPath::Set("/custom");
    DataPath::Set("");
    EXPECT_FALSE(DataPath::HasOverride());
    EXPECT_EQ(DataPath::Get(), fs::path("/xdg/ringaway"));
}

TEST_F(DataPathTest, EnsureCreatesTheFolderOrNamesItInTheError) {
    // The pid keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("ringaway-datapath-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::vector<std::string> errors;
    // The sink refers to the local errors list, so the previous one must be back before this
    // function ends. It is restored ahead of the first ASSERT, which may return early.
    const Debug::Sink previous = Debug::SetSink([&](LogType type, std::string_view message) {
        if (type == LogType::Error) errors.emplace_back(message);
    });

    DataPath::Set(root / "a" / "b");
    EXPECT_TRUE(DataPath::Ensure());
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    // A folder that already exists is a success too.
    EXPECT_TRUE(DataPath::Ensure());

    std::ofstream(root / "file") << "x";
    // The first path is itself a file and the second has a file as its parent, so neither can
    // become a folder. Each must log exactly one error.
    for (const fs::path& bad : {root / "file", root / "file" / "sub"}) {
        DataPath::Set(bad);
        EXPECT_FALSE(DataPath::Ensure()) << bad;
    }
    Debug::SetSink(previous);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find((root / "file").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find((root / "file" / "sub").string()), std::string::npos) << errors[1];
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
