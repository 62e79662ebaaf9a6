/*
 * Tests JsonFile, which parses JSON and reports errors as file, path and reason, and then the
 * asset readers built on it. The first tests call it directly with texts, paths and message parts.
 * The JsonReadersTest cases write a damaged asset, load it through its usual entry point and look
 * for the same kind of message in the log. They share process-wide state, namely the data path,
 * the preferences and the log, so each case resets what it depends on before loading.
 */
#include "engine/core/JsonFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/core/AnimationCurveAsset.h"
#include "engine/core/DataPath.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

namespace json_file_test {

class Knobs : public engine::ScriptableObject {
public:
    float gain = 1.0f;
    void VisitFields(engine::FieldVisitor& v) override { Field(v, "gain", gain); }
};

}  // namespace json_file_test

// The qualified name given here is the one that the JSON texts below put in "type".
ENGINE_SETTINGS(json_file_test::Knobs)

namespace {

using engine::JsonFile;
using json = nlohmann::json;

TEST(JsonFileTest, ParseErrorsNameTheFileAndThePlace) {
    // Paths count from zero and point to where reading stopped. In [1, 2, 1e400] the bad number is
    // /a/2; in the text cut short, object 0 is already closed, so the error is at /objects/1.
    // 1e400 and -2e308 are both beyond the range of a double.
    const struct {
        const char* name;
        std::string text;
        std::string error;  // the whole message, up to the line and column
    } cases[] = {
        {"number too large", R"({"a": [1, 2, 1e400]})", "doc.json: /a/2: number out of range: 1e400 (line 1"},
        {"negative number too large", "{\n  \"a\": {\"b\": -2e308}\n}", "doc.json: /a/b: number out of range: -2e308 (line 2"},
        {"bad literal", R"({"objects": [{"name": tru}]})", "doc.json: /objects/0/name: invalid JSON: syntax error"},
        {"cut short", R"({"objects": [{"name": "x"})", "doc.json: /objects/1: invalid JSON: syntax error"},
        {"not JSON at all", "hello", "doc.json: invalid JSON: syntax error"},
        {"trailing text", R"({} {})", "doc.json: invalid JSON: syntax error"},
        {"duplicate key", R"({"a": 1, "b": {"c": 1, "c": 2}})", "doc.json: /b/c: duplicate key \"c\""},
        {"escaped key", R"({"x/y~z": nul})", "doc.json: /x~1y~0z: invalid JSON"},
        {"control characters in a key", "{\"a\\u0000b\\n\": nul}", "doc.json: /a\\u0000b\\u000a: invalid JSON"},
        {"too deep", std::string(300, '[') + std::string(300, ']'), "doc.json: " + [] {
             // Each array is the first element of the one around it, so every level adds "/0". The
             // text opens 300 arrays, and the path stops at the 256 levels allowed.
             std::string p;
             for (int i = 0; i < 256; ++i) p += "/0";
             return p;
         }() + ": nested more than 256 levels deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as an object rather than null, so the last check can tell whether a failed parse
        // touched it.
        json out = json::object();
        std::string error;
        EXPECT_FALSE(JsonFile::Parse(c.text, "doc.json", out, error));
        // rfind with position 0 tests for a prefix, so the column and the library's own wording
        // may follow without being fixed here.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(out, json::object()) << "left as it was";
    }
}

TEST(JsonFileTest, ValidDocumentsReadAsTheLibraryReadsThem) {
    // Holds the edges of what is accepted: 18446744073709551615 is the largest unsigned 64-bit
    // integer, and 1e308 still fits a double.
    const std::string text = R"({"objects": [{"id": 1, "name": "김철수 🔔", "fields": {"v": [1.5, -2, 18446744073709551615,
        1e308, true, null, {}, []]}}], "empty": "", "nested": [[[]], {"a": {"b": [0]}}]})";
    json out;
    std::string error;
    ASSERT_TRUE(JsonFile::Parse(text, "doc.json", out, error)) << error;
    EXPECT_EQ(out, json::parse(text));
    // The library compares numbers by value across its number types, so the equality above would
    // not show an integer read as a float.
    EXPECT_TRUE(out["objects"][0]["fields"]["v"][2].is_number_unsigned());
    EXPECT_TRUE(out["objects"][0]["fields"]["v"][0].is_number_float());
    // A bare value with spaces around it is a whole document, and it replaces what out held
    // before.
    ASSERT_TRUE(JsonFile::Parse("  42 ", "doc.json", out, error)) << error;
    EXPECT_EQ(out, json(42));
}

TEST(JsonFileTest, MessagesJoinTheFileThePathAndWhatIsWrong) {
    EXPECT_EQ(JsonFile::Message("a.json", "/objects/2", "unknown key"), "a.json: /objects/2: unknown key");
    // An empty path or file name drops out together with its separator.
    EXPECT_EQ(JsonFile::Message("a.json", "", "expected an object"), "a.json: expected an object");
    EXPECT_EQ(JsonFile::Message("", "/x", "bad"), "/x: bad");
    // In a path "/" separates keys, so inside a key it becomes "~1" and "~" becomes "~0": "b/c~d"
    // gives "b~1c~0d".
    EXPECT_EQ(JsonFile::Child("/a", "b/c~d"), "/a/b~1c~0d");
    EXPECT_EQ(JsonFile::Child("", std::size_t{3}), "/3");
    // The length is given because the text holds a NUL, where a plain literal would end. Control
    // characters are written as escapes, while the Korean text below passes through unchanged.
    EXPECT_EQ(JsonFile::Printable(std::string("a\0b\r\n\x7f", 6)), "a\\u0000b\\u000d\\u000a\\u007f");
    EXPECT_EQ(JsonFile::Printable("Stage 한국어"), "Stage 한국어");
}

TEST(JsonFileTest, FilesThatCannotBeReadSaySo) {
    const auto dir = std::filesystem::temp_directory_path() / ("ringaway-jsonfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "empty.json").close();
    json out;
    std::string error;
    EXPECT_FALSE(JsonFile::Read(dir / "missing.json", out, error));
    EXPECT_EQ(error.rfind((dir / "missing.json").string() + ": cannot read the file", 0), 0u) << error;
    EXPECT_FALSE(JsonFile::Read(dir / "empty.json", out, error));
    EXPECT_EQ(error, (dir / "empty.json").string() + ": the file is empty");
    // A folder exists but has no text to read, so it gets the same message as a missing file, not
    // the one for an empty file.
    EXPECT_FALSE(JsonFile::Read(dir, out, error));
    EXPECT_EQ(error.rfind(dir.string() + ": cannot read the file", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

// Every reader of JSON assets goes through the same reader: a number out of
// range is an error naming the file and the place, never an exception.
class JsonReadersTest : public testing_support::TestWorld {
protected:
    testing_support::TempAssets assets_{"readers"};
};

TEST_F(JsonReadersTest, EveryReaderNamesTheFileAndThePlace) {
    using engine::Resources;
    const auto dataDir = assets_.root() / "data";
    // Each load carries its own check of what the caller gets back; the shared loop checks the
    // log. Most readers refuse the asset, but a sprite still loads when only its sidecar is
    // damaged, and a preference falls back to the default passed in.
    const struct {
        const char* name;
        const char* file;  // under the asset root
        std::string text;
        std::function<void()> load;
        const char* where;  // file name and path in the message
    } cases[] = {
        {"scene", "scenes/town.json",
         R"({"objects": [{"name": "A", "transform": {"fields": {"localPosition": [1, 1e400, 0]}}}]})",
         [] {
             // ASSERT returns from this lambda only, so the scene is not loaded if the build list
             // fails, and the loop goes on to its own checks.
             ASSERT_TRUE(engine::SceneFiles::Install());
             engine::SceneManager::LoadScene(0);
         },
         "town.json: /objects/0/transform/fields/localPosition/1"},
        {"build list", "scenes/build.json", R"({"scenes": ["town", 1e400]})",
         [] { EXPECT_FALSE(engine::SceneFiles::Install()); }, "build.json: /scenes/1"},
        {"template", "resources/Unit.json", R"({"objects": [{"name": "Unit", "layer": 1e400}]})",
         [] { EXPECT_EQ(Resources::LoadTemplate("Unit"), nullptr); }, "Unit.json: /objects/0/layer"},
        {"settings", "resources/Knobs.json", R"({"type": "json_file_test::Knobs", "fields": {"gain": 1e400}})",
         [] { EXPECT_FALSE(Resources::Load<json_file_test::Knobs>("Knobs")); }, "Knobs.json: /fields/gain"},
        {"sprite sidecar", "resources/Pic.sprite.json", R"({"pivot": [0.5, 1e400]})",
         [] { EXPECT_TRUE(Resources::Load<engine::Sprite>("Pic")); }, "Pic.sprite.json: /pivot/1"},
        {"mesh", "resources/Block.mesh.json", R"({"vertices": [[0, 0, 1e400]], "triangles": [0, 0, 0]})",
         [] { EXPECT_FALSE(Resources::Load<engine::Mesh>("Block")); }, "Block.mesh.json: /vertices/0/2"},
        {"material", "resources/Paint.json", R"({"color": [1, 1e400, 0]})",
         [] { EXPECT_FALSE(Resources::Load<engine::Material>("Paint")); }, "Paint.json: /color/1"},
        {"animator controller", "resources/Door.controller.json", R"({"states": [{"name": "Shut", "length": 1e400}]})",
         [] { EXPECT_FALSE(Resources::Load<engine::AnimatorController>("Door")); },
         "Door.controller.json: /states/0/length"},
        {"curve", "resources/Ease.curve.json", R"({"keys": [{"time": 0, "value": 1e400}]})",
         [] { EXPECT_FALSE(Resources::Load<engine::AnimationCurveAsset>("Ease")); }, "Ease.curve.json: /keys/0/value"},
        {"font", "resources/Face.json", R"({"lineHeight": 1e400})",
         [] { EXPECT_FALSE(Resources::Load<engine::Font>("Face")); }, "Face.json: /lineHeight"},
        {"preferences", "data/prefs.json", R"({"Stage": 3, "Score": 1e400})",
         [] { EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage", 1), 1); }, "prefs.json is damaged (/Score"},
    };
    // Puts the data folder inside the asset root, so that "data/prefs.json" in the table is the
    // file PlayerPrefs reads.
    engine::DataPath::Set(dataDir);
    // A real 2 by 2 image, so the sidecar is the only damaged part of the sprite case.
    assets_.Write("Pic.png", [] {
        const auto bytes = engine::ImageConversion::EncodeToPNG(*engine::Texture2D::Create(2, 2));
        return std::string(bytes.begin(), bytes.end());
    }());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew each round because the build list case replaces it with a damaged one. It
        // must come before the case's own file, or it would overwrite that damage.
        assets_.WriteFile("scenes/build.json", R"({"scenes": ["town"]})");
        assets_.WriteFile(c.file, c.text);
        // Makes the preferences follow the file just written instead of values from an earlier
        // round.
        engine::PlayerPrefs::Reload();
        // Without this, a message from an earlier case could satisfy the check below.
        log().Clear();
        EXPECT_NO_THROW({
            c.load();
            Tick();
        });
        // For the mesh this is "Block.mesh.json: /vertices/0/2: number out of range: 1e400".
        const std::string expected = std::string(c.where) + ": number out of range: 1e400";
        EXPECT_TRUE(log().Contains(expected)) << (log().lines().empty() ? "nothing logged" : log().lines().back().text);
        // ": :" would mean that an empty part was joined into a message.
        for (const auto& line : log().lines()) EXPECT_EQ(line.text.find(": :"), std::string::npos) << line.text;
    }
    engine::PlayerPrefs::Reload();
    engine::DataPath::Reset();
}

// A value that is valid JSON but does not fit the field is refused the same way.
TEST_F(JsonReadersTest, NumbersBeyondTheFieldsRangeAreErrors) {
    using engine::Resources;
    // 1e300 fits a double, so parsing succeeds, but a float ends near 3.4e38, so the refusal comes
    // from reading the field.
    assets_.Write("Big.json", R"({"type": "json_file_test::Knobs", "fields": {"gain": 1e300}})");
    EXPECT_FALSE(Resources::Load<json_file_test::Knobs>("Big"));
    EXPECT_TRUE(log().Contains("Big.json: /fields/gain: the number 1e+300 is out of the float range"));
    // The largest unsigned 64-bit integer also parses, and is refused only when it is read as a
    // layer.
    assets_.Write("Wide.json", R"({"objects": [{"name": "W", "layer": 18446744073709551615}]})");
    EXPECT_EQ(Resources::LoadTemplate("Wide"), nullptr);
    EXPECT_TRUE(log().Contains("Wide.json: /objects/0/layer"));
}

}  // namespace
