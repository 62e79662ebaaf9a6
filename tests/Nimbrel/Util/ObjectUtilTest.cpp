/*
 * Tests the object helpers against a live test scene: copying templates, loading them by path or
 * by id, changing layers, destroying objects, and the follower and icon helpers. Loading by id
 * goes through the PrefabLoader singleton, which turns a type's registered path format and the id
 * into a path and keeps loaded templates. That state outlives a single test, so the fixture
 * removes it afterwards. Failures are checked by the exact error text in the captured log as well
 * as by the null result.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "Nimbrel/Util/ObjectUtil.h"
#include "Nimbrel/Util/PrefabLoader.h"
#include "Nimbrel/Util/SelectIconUtil.h"
#include "Nimbrel/Util/SettingAssetHelper.h"
#include "Nimbrel/Util/VisibleFollower.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeRegistry.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

namespace objectutil_test {
// Empty component that serves as the type to copy, load and destroy. PROBE_TEMPLATE refers to it
// by its short name.
class ObjectUtilProbe : public engine::Behaviour {
    ENGINE_CLASS(ObjectUtilProbe, engine::Behaviour)
};
// A second component type that is never attached here, for the failing lookup and the mismatched
// path lists.
class ObjectUtilOther : public engine::Behaviour {
    ENGINE_CLASS(ObjectUtilOther, engine::Behaviour)
};
class ObjectUtilSettings : public engine::ScriptableObject {};
}  // namespace objectutil_test

// Registration stands outside the namespaces and uses qualified names; the JSON templates then
// name the component by its class name alone.
ENGINE_COMPONENT(objectutil_test::ObjectUtilProbe)
ENGINE_COMPONENT(objectutil_test::ObjectUtilOther)
ENGINE_SETTINGS(objectutil_test::ObjectUtilSettings)

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using objectutil_test::ObjectUtilOther;
using objectutil_test::ObjectUtilProbe;
using Velmora::Util::ObjectUtil;
using Velmora::Util::PrefabLoader;

// One object with one component, in the form the resource loader reads. Ids are local to the
// template.
const char* PROBE_TEMPLATE = R"({"objects": [{"id": 1, "name": "Probe",
    "components": [{"id": 2, "type": "ObjectUtilProbe"}]}]})";

class ObjectUtilTest : public testing_support::TestWorld {
protected:
    // The loader is shared by the whole process. Clearing templates leaves the path format in
    // place, so that entry is erased separately; otherwise the test expecting an unregistered type
    // would depend on test order. Registering another type in a test means cleaning it up here
    // too.
    ~ObjectUtilTest() override {
        PrefabLoader::Instance().ClearAllPrefabs<ObjectUtilProbe>();
        PrefabLoader::Instance()._resourcePathSet.erase(std::type_index(typeid(ObjectUtilProbe)));
    }
    // Counts exact matches at error level, so a message logged twice is caught as well as a
    // missing one.
    std::size_t Errors(std::string_view text) {
        std::size_t n = 0;
        for (const auto& l : log().lines()) {
            n += l.type == engine::LogType::Error && l.text == text ? 1 : 0;
        }
        return n;
    }
    testing_support::TempAssets assets_{"objectutil"};
};

// The pose comes from the arguments, with defaults of zero position, unit scale and no rotation.
// The template's own pose is not carried over.
TEST_F(ObjectUtilTest, CopiesWithTheLocalPoseUnderTheParentOrAtTheRoot) {
    GameObject* prefab = Make("Prefab");
    GameObject* parent = Make("Parent");
    // Moved away from the origin so that local and world positions differ: keeping a world
    // position of zero under this parent would give a local x of -10.
    parent->transform()->SetLocalPosition({10, 0, 0});
    const Quaternion rot = Quaternion::Euler(0, 90, 0);

    GameObject* atRoot = ObjectUtil::Instantiate(prefab, nullptr, {1, 2, 3}, {2, 2, 2}, rot);
    ASSERT_NE(atRoot, nullptr);
    EXPECT_EQ(atRoot->transform()->parent(), nullptr);
    EXPECT_EQ(atRoot->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(atRoot->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(atRoot->transform()->localRotation(), rot);

    // A pose unlike the defaults, so inheriting it from the template would fail the checks below.
    prefab->transform()->SetLocalPosition({5, 5, 5});
    prefab->transform()->SetLocalScale({3, 3, 3});
    GameObject* child = ObjectUtil::Instantiate(prefab, parent->transform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(child->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(child->transform()->localScale(), Vector3::one());
    EXPECT_EQ(child->transform()->localRotation(), Quaternion::identity());
    EXPECT_TRUE(log().lines().empty());
}

// Either kind of template leads to a copy of the whole object, and the result is the component on
// that copy, not the one passed in.
TEST_F(ObjectUtilTest, TypedCopiesFromObjectOrComponentTemplates) {
    GameObject* prefab = Make("Prefab");
    auto* probe = prefab->AddComponent<ObjectUtilProbe>();

    ObjectUtilProbe* fromObject = ObjectUtil::Instantiate<ObjectUtilProbe>(prefab);
    ObjectUtilProbe* fromComponent = ObjectUtil::Instantiate<ObjectUtilProbe>(probe, nullptr, {0, 1, 0});
    ASSERT_NE(fromObject, nullptr);
    ASSERT_NE(fromComponent, nullptr);
    EXPECT_NE(fromObject, probe);
    EXPECT_NE(fromComponent->gameObject(), prefab);
    EXPECT_EQ(fromComponent->transform()->localPosition(), Vector3(0, 1, 0));
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(ObjectUtilTest, FailuresAreLoggedAndAnsweredWithNothing) {
    // The cast picks the GameObject overload, which a bare nullptr would leave open.
    EXPECT_EQ(ObjectUtil::Instantiate(static_cast<GameObject*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(Errors("[ObjectUtil.Instantiate] 프리팹을 찾을 수 없습니다."), 1u);

    // A missing template is reported by the untyped step and by the typed one.
    log().Clear();
    // The typed call delegates to the untyped one, so one null template produces two different
    // errors, each once.
    EXPECT_EQ(ObjectUtil::Instantiate<ObjectUtilProbe>(static_cast<ObjectUtilProbe*>(nullptr)), nullptr);
    EXPECT_EQ(Errors("[ObjectUtil.Instantiate] 프리팹을 찾을 수 없습니다."), 1u);
    EXPECT_EQ(Errors("[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다. type: ObjectUtilProbe"), 1u);

    // A copy without the component stays in the scene.
    log().Clear();
    GameObject* prefab = Make("Bare");
    // The object is copied first and the component looked up afterwards, so the null result does
    // not mean that nothing was created.
    EXPECT_EQ(ObjectUtil::Instantiate<ObjectUtilOther>(prefab), nullptr);
    EXPECT_EQ(Errors("[ObjectUtil.Instantiate] 해당 컴포넌트를 찾을 수 없습니다. type: ObjectUtilOther"), 1u);
    EXPECT_NE(GameObject::Find("Bare(Clone)"), nullptr);
}

// A direct path needs no registration with the loader, and a missing template gives null without a
// log line, unlike loading by id below.
TEST_F(ObjectUtilTest, LoadsTemplatesByPathSilentlyWhenMissing) {
    // Written with the .json suffix but requested without it.
    assets_.Write("Kit/Probe.json", PROBE_TEMPLATE);
    GameObject* parent = Make("Parent");
    ObjectUtilProbe* probe = ObjectUtil::LoadAndInstantiate<ObjectUtilProbe>("Kit/Probe", parent->transform());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->transform()->parent(), parent->transform());
    EXPECT_EQ(ObjectUtil::LoadAndInstantiate<ObjectUtilProbe>("Kit/Nothing", parent->transform()), nullptr);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(ObjectUtilTest, PrefabLoaderLogsUnregisteredTypesAndRetriesFailedLoads) {
    PrefabLoader& loader = PrefabLoader::Instance();
    const std::string unregistered =
        "[PrefabLoader.GetPrefab] pathFormat 이 지정되지 않은 리소스를 로드하려 합니다. type: ObjectUtilProbe";
    // No path format is registered yet, so no path can be built and the load stops with an error.
    EXPECT_EQ(loader.GetPrefab<ObjectUtilProbe>(3), nullptr);
    // The integer selects loading by id, which goes through GetPrefab; that accounts for the
    // second of the two errors counted next.
    EXPECT_EQ(ObjectUtil::LoadAndInstantiate<ObjectUtilProbe>(3, nullptr), nullptr);
    EXPECT_EQ(Errors(unregistered), 2u);

    // The two lists are matched by position. {0} stands for the id, so id 3 becomes Kit/Probe_3.
    loader.AddResourcePathes({std::type_index(typeid(ObjectUtilProbe))}, {"Kit/Probe_{0}"});
    log().Clear();
    // The asset does not exist yet. This failure must not be remembered, or the load after the
    // file is written would still return null.
    EXPECT_EQ(loader.GetPrefab<ObjectUtilProbe>(3), nullptr);
    EXPECT_EQ(Errors("[PrefabLoader.GetPrefab] 프리팹 로드에 실패했습니다. type: ObjectUtilProbe,  path: Kit/Probe_3"), 1u);

    assets_.Write("Kit/Probe_3.json", PROBE_TEMPLATE);
    ObjectUtilProbe* prefab = loader.GetPrefab<ObjectUtilProbe>(3);
    ASSERT_NE(prefab, nullptr);
    // The same pointer comes back because the loaded template is kept; LoadAndInstantiate below
    // returns a separate copy of it.
    EXPECT_EQ(loader.GetPrefab<ObjectUtilProbe>(3), prefab);
    ObjectUtilProbe* copy = ObjectUtil::LoadAndInstantiate<ObjectUtilProbe>(3, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prefab);

    // Cleared templates load again; the path format stays.
    loader.ClearAllPrefabs<ObjectUtilProbe>();
    // The failed load above left its error in the log, which would break the check for an empty
    // log below.
    log().Clear();
    EXPECT_NE(loader.GetPrefab<ObjectUtilProbe>(3), nullptr);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(ObjectUtilTest, PrefabLoaderRefusesBadPathListsAndChangesNothing) {
    PrefabLoader& loader = PrefabLoader::Instance();
    const auto probe = std::type_index(typeid(ObjectUtilProbe));
    const auto other = std::type_index(typeid(ObjectUtilOther));
    // Empty lists and lists of unequal length are refused as a whole. In the last row even the
    // first pair, which would match, is not registered.
    const struct {
        std::vector<std::type_index> types;
        std::vector<std::string> formats;
    } bad[] = {{{}, {}}, {{probe}, {}}, {{}, {"A"}}, {{probe, other}, {"A"}}};
    for (const auto& c : bad) {
        // Cleared for each row so that the count of one refers to this call alone.
        log().Clear();
        loader.AddResourcePathes(c.types, c.formats);
        EXPECT_EQ(Errors("[PrefabLoader.AddResourcePathes] 매개변수가 정상적이지 않습니다."), 1u);
        EXPECT_EQ(loader._resourcePathSet.count(probe), 0u);
    }
    // Registering a type again is allowed, and the later format wins.
    loader.AddResourcePathes({probe}, {"First"});
    loader.AddResourcePathes({probe}, {"Second"});
    EXPECT_EQ(loader._resourcePathSet.at(probe), "Second");
}

// Plain text replacement without escapes: {{0}} contains {0} and becomes {4}, not a literal {0}.
// {1} and an unclosed brace stay as they are.
TEST(PrefabLoader, FormatReplacesEveryLiteralPlaceholderAndReadsNothingElse) {
    const struct {
        const char* format;
        int id;
        const char* path;
    } cases[] = {
        {"UI/Card_{0}", 7, "UI/Card_7"},      {"{0}/{0}", -2, "-2/-2"},   {"NoId", 1, "NoId"},
        {"Odd_{1}_{{0}}_{", 4, "Odd_{1}_{4}_{"}, {"{0", 5, "{0"},        {"", 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PrefabLoader::FormatPath(c.format, c.id), c.path) << c.format;
}

TEST(SettingAssetHelper, PathIsTheVelmoraFolderAndTheShortTypeName) {
    // The namespace objectutil_test is dropped, so settings classes with the same short name in
    // different namespaces would share a path.
    EXPECT_EQ(Velmora::Util::SettingAssetHelper::GetDefaultResourcePath<objectutil_test::ObjectUtilSettings>(),
              "Velmora/ObjectUtilSettings");
}

// Three levels deep, because a loop over direct children only would miss the grandchild.
TEST_F(ObjectUtilTest, LayerChangeReachesEveryDescendant) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child");
    GameObject* grandChild = Make("GrandChild");
    child->transform()->SetParent(root->transform());
    grandChild->transform()->SetParent(child->transform());
    ObjectUtil::ChangeLayerWithAllChilds(root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(grandChild->layer(), 5);
    // A null root must simply be accepted; reaching the end of the test is the check.
    ObjectUtil::ChangeLayerWithAllChilds(nullptr, 3);
}

TEST_F(ObjectUtilTest, SafeDestroyRemovesTheComponentsObject) {
    GameObject* go = Make("Doomed");
    // A Ref turns false once its object is gone, so it can be tested after the destruction, when
    // the raw pointer go must no longer be used.
    engine::Ref<GameObject> ref(go);
    // The argument is the component, but the GameObject that carries it is destroyed too.
    ObjectUtil::SafeDestroy(go->AddComponent<ObjectUtilProbe>());
    // The type is spelled out because it cannot be deduced from nullptr.
    ObjectUtil::SafeDestroy<ObjectUtilProbe>(nullptr);
    Tick();
    EXPECT_FALSE(ref);
}

TEST_F(ObjectUtilTest, VisibleFollowerShowsAFrameLaterAndHidesAtOnce) {
    // Both objects start inactive, so nothing happens before the test activates the owner. The
    // null in _followers checks that an empty entry is skipped.
    assets_.Write("Kit/Follower.json", R"({"objects": [
        {"id": 1, "name": "Owner", "active": false,
         "components": [{"id": 2, "type": "VisibleFollower", "fields": {"_followers": [{"ref": 3}, null]}}]},
        {"id": 3, "name": "Follower", "parent": 1, "active": false}]})");
    GameObject* owner = ObjectUtil::Instantiate(engine::Resources::LoadTemplate("Kit/Follower"), nullptr);
    ASSERT_NE(owner, nullptr);
    GameObject* follower = owner->transform()->children().at(0)->gameObject();
    // Detached so that the hierarchy plays no part: from here on only the component's list links
    // the follower to the owner.
    follower->transform()->SetParent(nullptr);

    owner->SetActive(true);
    // Showing is delayed until the next frame, while hiding further down takes effect within the
    // SetActive call.
    EXPECT_FALSE(follower->activeSelf());
    Tick();
    EXPECT_TRUE(follower->activeSelf());
    owner->SetActive(false);
    EXPECT_FALSE(follower->activeSelf());

    // Disabled before its frame came: the follower stays hidden.
    owner->SetActive(true);
    owner->SetActive(false);
    // Gives a show request that is still pending time to run; disabling the owner must have
    // cancelled it.
    Tick(2);
    EXPECT_FALSE(follower->activeSelf());
}

// The name builders work without an object, and the enum type passed to SetIcon selects label or
// shape. The null calls only have to return.
TEST(SelectIconUtil, BuildsEditorIconNamesAndOtherwiseDoesNothing) {
    using Velmora::Util::SelectIconUtil;
    EXPECT_EQ(SelectIconUtil::LabelIconName(SelectIconUtil::LabelIcon::Teal), "sv_label_2");
    EXPECT_EQ(SelectIconUtil::ShapeIconName(SelectIconUtil::Icon::DiamondPurple), "sv_icon_dot15_pix16_gizmo");
    SelectIconUtil::SetIcon(nullptr, SelectIconUtil::LabelIcon::Red);
    SelectIconUtil::SetIcon(nullptr, SelectIconUtil::Icon::CircleGray);
    SelectIconUtil::RemoveIcon(nullptr);
    SelectIconUtil::SetIconForObject(nullptr, "x");
}

}  // namespace
