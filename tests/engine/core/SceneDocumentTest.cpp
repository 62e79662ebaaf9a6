/*
 * Checks how JSON documents become live objects and how those turn back into JSON, first for
 * object trees, then for resource and scene files. A few registered types with visited fields
 * serve as payload. The fixture passes a parsed document to SceneDocument::Create, the tests look
 * at the resulting objects or the error text, and SceneDocument::Write gives JSON again for
 * comparison. The resource tests put real files into a temporary asset folder, so a file has to be
 * written before the call that reads it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/SceneFiles.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TextAsset.h"
#include "engine/core/TypeRegistry.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using json = nlohmann::json;

namespace doc_test {

// The values jump from 1 to 5, so a number in a document has to be matched by value and not by its
// place in the list of names.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 5 };

// A nested record rather than a component: it has no type name in the document, and its target
// shows that references are resolved inside list elements too. A key left out is accepted, as with
// tint in the second row of kDocument.
struct Row {
    std::string label;
    int count = 0;
    Color tint = Color::white();
    Ref<GameObject> target;
    void VisitFields(FieldVisitor& v) {
        Field(v, "label", label);
        Field(v, "count", count);
        Field(v, "tint", tint);
        Field(v, "target", target);
    }
};

// Mixes scalars, an enum, lists and references to a component, an object and a transform.
// awakeCount and buddySeenInAwake are not visited, which keeps them out of documents; they record
// what happened at run time.
class Holder : public Behaviour {
    ENGINE_CLASS(Holder, Behaviour)
public:
    float speed = 1.0f;
    Mood mood = Mood::Calm;
    Ref<Holder> buddy;
    Ref<GameObject> child;
    Ref<Transform> anchor;
    std::vector<Row> rows;
    std::vector<Vector3> points;
    AnimationCurve curve;
    int awakeCount = 0;
    bool buddySeenInAwake = false;

    void VisitOwnFields(FieldVisitor& v) {
        Field(v, "speed", speed);
        Field(v, "mood", mood);
        Field(v, "buddy", buddy);
        Field(v, "child", child);
        Field(v, "anchor", anchor);
        Field(v, "rows", rows);
        Field(v, "points", points);
        Field(v, "curve", curve);
    }
    // Samples buddy at the moment of waking. If Awake ran before references were resolved, the
    // flag would stay false even though buddy is set later.
    void Awake() override {
        ++awakeCount;
        buddySeenInAwake = static_cast<bool>(buddy);
    }
};

class Tuning : public ScriptableObject {
public:
    int lives = 3;
    std::string title;
    void VisitFields(FieldVisitor& v) override {
        Field(v, "lives", lives);
        Field(v, "title", title);
    }
};

}  // namespace doc_test

ENGINE_ENUM(doc_test::Mood, {0, "Calm"}, {1, "Angry"}, {5, "Sleepy"});
ENGINE_COMPONENT(doc_test::Holder)
ENGINE_SETTINGS(doc_test::Tuning)

namespace {

using doc_test::Holder;

// Holder 10 refers to ids 20, 3 and 31, which are defined further down, so a reference cannot be
// resolved while its own object is being read. Holders 10 and 20 point at each other, and id 31
// belongs to a transform, which is what anchor needs.
const char* kDocument = R"({
  "objects": [
    {"id": 1, "name": "Root", "layer": 3, "transform": {"fields": {"localPosition": [1, 2, 3]}},
     "components": [{"id": 10, "type": "doc_test::Holder", "fields": {
        "speed": 2.5, "mood": "Sleepy", "buddy": {"ref": 20}, "child": {"ref": 3}, "anchor": {"ref": 31},
        "rows": [{"label": "a", "count": 1, "tint": "#ff000080", "target": {"ref": 2}},
                 {"label": "b", "count": 2, "target": null}],
        "points": [[0, 0, 0], [1, 0, 1]],
        "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}}}]},
    {"id": 2, "name": "Left", "parent": 1,
     "components": [{"id": 20, "type": "Holder", "fields": {"buddy": {"ref": 10}, "mood": 1}}]},
    {"id": 3, "name": "Right", "parent": 1, "active": false,
     "transform": {"id": 31, "fields": {"localRotation": [0, 90, 0], "localScale": [2, 2, 2]}}},
    {"id": 4, "name": "Deep", "parent": 3, "tag": "Marker"}
  ]
})";

class SceneDocumentTest : public TestWorld {
protected:
    // Without errorOut a failed load is a test failure that shows the error; with errorOut success
    // is not checked and the caller judges the text itself. EXPECT is used because the fatal
    // ASSERT macros need a function that returns void.
    std::vector<GameObject*> Load(const json& doc, std::string* errorOut = nullptr) {
        DocumentContext context;
        context.file = "test.json";
        std::vector<GameObject*> roots;
        std::string error;
        bool ok = SceneDocument::Create(doc, context, roots, error);
        if (errorOut) *errorOut = error;
        if (errorOut == nullptr) {
            EXPECT_TRUE(ok) << error;
        }
        return roots;
    }

    // Puts a tree into a form that can be compared between an original and its copies. The root is
    // taken to be the first entry in objects, and its name is set to the same text for both.
    static json Normalised(GameObject* root) {
        DocumentContext c;
        json j = SceneDocument::Write({root}, c);
        j["objects"][0]["name"] = "Root";  // copies carry "(Clone)"
        return j;
    }

    // Checks that every reference of the tree under `root` stays inside it.
    static void ExpectSelfContained(GameObject* root) {
        auto* h = root->GetComponent<Holder>();
        ASSERT_NE(h, nullptr);
        Transform* r = root->transform();
        ASSERT_TRUE(h->buddy);
        EXPECT_TRUE(h->buddy->transform()->IsChildOf(r));
        // The buddy of the buddy has to lead back to h. In a copy whose references still pointed
        // at the source tree, the IsChildOf check above or this one would fail.
        EXPECT_EQ(h->buddy->buddy.get(), h);
        EXPECT_EQ(h->child->transform()->parent(), r);
        EXPECT_EQ(h->anchor.get(), h->child->transform());
        // Object 2 is reached in two ways, as the owner of Holder 20 and as the target in rows[0],
        // and both must give the same object.
        EXPECT_EQ(h->rows[0].target.get(), h->buddy->gameObject());
    }
};

TEST_F(SceneDocumentTest, LoadsHierarchyReferencesAndRecordLists) {
    auto roots = Load(json::parse(kDocument));
    ASSERT_EQ(roots.size(), 1u);
    GameObject* root = roots[0];
    auto* h = root->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(root->layer(), 3);
    EXPECT_EQ(root->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->mood, doc_test::Mood::Sleepy);
    // The first mood is written as the word Sleepy, this one as the number 1, which is Angry.
    EXPECT_EQ(h->buddy->mood, doc_test::Mood::Angry);
    ASSERT_EQ(h->rows.size(), 2u);
    // The last two digits of #ff000080 are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(h->rows[0].tint.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_FALSE(h->rows[1].target);
    EXPECT_EQ(h->points.size(), 2u);
    EXPECT_FLOAT_EQ(h->curve.Evaluate(0.5f), 1.0f);
    EXPECT_FALSE(h->child->activeSelf());
    EXPECT_EQ(h->child->transform()->Find("Deep")->gameObject()->tag(), "Marker");
    EXPECT_EQ(h->awakeCount, 1);
    EXPECT_TRUE(h->buddySeenInAwake) << "fields are assigned before Awake";
    ExpectSelfContained(root);
}

TEST_F(SceneDocumentTest, InstantiateTwiceThenWriteBackEquivalent) {
    GameObject* root = Load(json::parse(kDocument))[0];
    GameObject* a = Object::Instantiate(root);
    GameObject* b = Object::Instantiate(root, Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Root(Clone)");
    ExpectSelfContained(a);
    ExpectSelfContained(b);
    EXPECT_NE(a->GetComponent<Holder>()->buddy.get(), b->GetComponent<Holder>()->buddy.get());
    EXPECT_EQ(b->transform()->position(), Vector3(5, 0, 0));
    // The source has already counted one Awake. A copy that took over the counter would reach 2
    // here.
    EXPECT_EQ(a->GetComponent<Holder>()->awakeCount, 1);

    // Written back, the copy is the same document as the original.
    json original = Normalised(root);
    // References are written as ids, so equality also needs two different live trees to get the
    // same ids when written.
    EXPECT_EQ(Normalised(a), original);
    // And that document loads into the same thing again.
    GameObject* again = Load(original)[0];
    EXPECT_EQ(Normalised(again), original);
}

TEST_F(SceneDocumentTest, MalformedDocumentsFailWholeWithOnePathedError) {
    struct Row {
        const char* name;
        const char* doc;
        const char* path;     // expected JSON path in the message
        const char* message;  // expected fragment
    };
    // Each row breaks one rule and gives the place that must be reported. List positions count
    // from 0: rows/1/count is the 1.5 in the second record, while the first record is fine. In the
    // wrong kind row, id 5 does exist but is the Holder itself, and anchor wants a Transform.
    const Row rows[] = {
        {"not an object", R"([1, 2])", "test.json: a document", "must be an object"},
        {"no objects", R"({"things": []})", "/things", "unknown key"},
        {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
         "unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"components": [{"type": "Holder", "fields": {"sped": 1}}]}]})",
         "/objects/0/components/0/fields/sped", "unknown field 'sped'"},
        {"wrong type", R"({"objects": [{"components": [{"type": "Holder", "fields": {"speed": "fast"}}]}]})",
         "/objects/0/components/0/fields/speed", "expected a number, got a string"},
        {"reference to nothing", R"({"objects": [{"components": [{"type": "Holder", "fields": {"buddy": {"ref": 9}}}]}]})",
         "/objects/0/components/0/fields/buddy", "unknown id 9"},
        {"reference of the wrong kind",
         R"({"objects": [{"components": [{"id": 5, "type": "Holder", "fields": {"anchor": {"ref": 5}}}]}]})",
         "/objects/0/components/0/fields/anchor", "not of the field's type"},
        {"bad record in a list",
         R"({"objects": [{"components": [{"type": "Holder", "fields": {"rows": [{"label": "x"}, {"count": 1.5}]}}]}]})",
         "/objects/0/components/0/fields/rows/1/count", "expected an integer"},
        {"bad enum", R"({"objects": [{"components": [{"type": "Holder", "fields": {"mood": "Happy"}}]}]})",
         "/objects/0/components/0/fields/mood", "unknown doc_test::Mood value"},
        {"duplicate id", R"({"objects": [{"id": 1}, {"id": 1}]})", "/objects/1/id", "duplicate id 1"},
        {"missing parent", R"({"objects": [{"id": 1, "parent": 7}]})", "/objects/0/parent", "not an object"},
        {"bad vector", R"({"objects": [{"transform": {"fields": {"localPosition": [1, 2]}}}]})",
         "/objects/0/transform/fields/localPosition", "array of 3"},
        {"unknown object key", R"({"objects": [{"nmae": "x"}]})", "/objects/0/nmae", "unknown key"},
    };
    const std::size_t before = engine().objects().count();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        auto roots = Load(json::parse(row.doc), &error);
        EXPECT_TRUE(roots.empty());
        EXPECT_NE(error.find("test.json"), std::string::npos) << error;
        EXPECT_NE(error.find(row.path), std::string::npos) << error;
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
        EXPECT_EQ(error.find(": :"), std::string::npos) << "an empty place: " << error;
        EXPECT_EQ(engine().objects().count(), before) << "nothing half loaded stays";
        EXPECT_EQ(engine().lifecycle().count(), 0u);
    }
}

class ResourceTest : public SceneDocumentTest {
protected:
    // The path is relative to the asset root. A file at resources/Navigator/Unit.json is later
    // asked for as Navigator/Unit, without the resources folder and the ending.
    void Write(const std::string& rel, const std::string& text) { assets_.WriteFile(rel, text); }
    testing_support::TempAssets assets_{"res"};
};

TEST_F(ResourceTest, TemplatesLoadOnceStayAsleepAndCopyIntoTheScene) {
    Write("resources/Navigator/Unit.json", R"({"objects": [
        {"id": 1, "name": "Unit", "components": [{"type": "Holder", "fields": {"child": {"ref": 2}}}]},
        {"id": 2, "name": "Arrow", "parent": 1}]})");
    GameObject* tpl = Resources::LoadTemplate("Navigator/Unit");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Navigator/Unit"), tpl) << "cached";
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_EQ(tpl->GetComponent<Holder>()->awakeCount, 0) << "templates are never awake";
    EXPECT_EQ(GameObject::Find("Unit"), nullptr) << "templates are not in play";

    GameObject* copy = Object::Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(copy->GetComponent<Holder>()->awakeCount, 1);
    // The child reference has to lead to the Arrow of the copy, not to the one in the template.
    EXPECT_EQ(copy->GetComponent<Holder>()->child->transform()->parent(), copy->transform());

    // A scene object may point at a template by its path, and writes it back that way.
    GameObject* user = Load(json::parse(R"({"objects": [{"components": [{"type": "Holder",
        "fields": {"child": {"asset": "Navigator/Unit"}}}]}]})"))[0];
    // An asset reference gives the shared template itself; no copy is made for the field.
    EXPECT_EQ(user->GetComponent<Holder>()->child.get(), tpl);
    DocumentContext c;
    json written = SceneDocument::Write({user}, c);
    EXPECT_EQ(written["objects"][0]["components"][0]["fields"]["child"], json({{"asset", "Navigator/Unit"}}));
}

TEST_F(ResourceTest, MissingDamagedAndUnsafePaths) {
    EXPECT_EQ(Resources::LoadTemplate("Navigator/None"), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), 0u) << "a missing path is silent";

    Write("resources/Broken.json", R"({"objects": [ {"name": )");
    EXPECT_EQ(Resources::LoadTemplate("Broken"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Broken"), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), 1u) << "reported once";
    EXPECT_TRUE(log().Contains("Broken.json"));

    // This document is valid and sits one folder above resources, exactly where ../outside leads.
    // A null result therefore means that the path was refused, not that there was nothing to load.
    Write("outside.json", R"({"objects": [{"name": "x"}]})");
    EXPECT_EQ(Resources::LoadTemplate("../outside"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("/etc/passwd"), nullptr);
}

TEST_F(ResourceTest, SettingsAssetsAndText) {
    Write("resources/Tuning.json", R"({"type": "doc_test::Tuning", "fields": {"lives": 5, "title": "한국어"}})");
    auto t = Resources::Load<doc_test::Tuning>("Tuning");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->lives, 5);
    EXPECT_EQ(t->title, "한국어");
    EXPECT_EQ(Resources::Load<doc_test::Tuning>("Tuning"), t);
    EXPECT_EQ(t->resourcePath(), "Tuning");

    // There is no type key, and the error is still about lives: the type given to Load is enough
    // to read the fields.
    Write("resources/BadTuning.json", R"({"fields": {"lives": "many"}})");
    EXPECT_FALSE(Resources::Load<doc_test::Tuning>("BadTuning"));
    EXPECT_TRUE(log().Contains("/fields/lives"));

    Write("resources/Notes.txt", "hello");
    auto text = Resources::Load<TextAsset>("Notes");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
}

TEST_F(ResourceTest, BuildListAndSceneFiles) {
    // The place in this list is the build index, so LoadScene(1) below means town.
    Write("scenes/build.json", R"({"scenes": ["boot", "town"]})");
    Write("scenes/boot.json", R"({"objects": [{"name": "Boot"}]})");
    Write("scenes/town.json", R"({"objects": [{"name": "House", "components": [{"type": "Holder"}]}]})");
    ASSERT_TRUE(SceneFiles::Install());
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    SceneManager::LoadScene(1);
    Tick();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "town");
    GameObject* house = GameObject::Find("House");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetComponent<Holder>()->awakeCount, 1);

    Write("scenes/build.json", R"({"scenes": ["../../etc"]})");
    EXPECT_FALSE(SceneFiles::Install());
    EXPECT_TRUE(log().Contains("build.json"));

    // A NUL would cut the name (and the log line) short: it is refused and shown escaped.
    log().Clear();
    // The raw string keeps the backslash, so it is the JSON parser that turns the escape into a
    // real NUL character in the name.
    Write("scenes/build.json", R"({"scenes": ["boot", "to\u0000wn"]})");
    EXPECT_FALSE(SceneFiles::Install());
    EXPECT_TRUE(log().Contains("build.json: /scenes/1: expected a scene file name without folders or control "
                               "characters, got \"to\\u0000wn\""));
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2) << "the list in use stays";
}

}  // namespace
