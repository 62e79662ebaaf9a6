/*
 * Checks that an asset cache hands back one shared object for a repeated short path, reports
 * failed lookups through the log, and gives assets up without taking them from other holders. The
 * fixture writes small files into a temporary asset folder, the tests load them through the cache
 * or through the static resource pool, and the captured log is searched for the expected messages.
 * The template test builds its own engine instead of using the fixture, because it has to destroy
 * that engine halfway through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/Repository/CachedAsset.h"
#include "Nimbrel/Util/SimpleResourcePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::TextAsset;
using Velmora::Util::CachedAsset;
using Velmora::Util::SimpleResourcePool;

class CachedAssetTest : public testing_support::TestWorld {
protected:
    CachedAssetTest() {
        assets.Write("Texts/Hello.txt", "hello");
        assets.Write("Texts/Bye.txt", "bye");
        assets.Write("Units/Arrow.json", R"({"objects": [{"name": "Arrow"}]})");
    }
    testing_support::TempAssets assets{"cached"};
};

TEST_F(CachedAssetTest, GetCachesUnderTheShortPathAndReportsWhatIsMissing) {
    CachedAsset<TextAsset> cache("Texts");
    EXPECT_EQ(cache.PathBase(), "Texts");
    std::shared_ptr<TextAsset> hello = cache.Get("Hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->text(), "hello");
    EXPECT_TRUE(cache.IsCached("Hello"));
    EXPECT_FALSE(cache.IsCached("Texts/Hello"));
    EXPECT_EQ(cache.Get("Hello"), hello);

    EXPECT_EQ(cache.Get("Nope"), nullptr);
    EXPECT_TRUE(log().Contains("Get : Texts/Nope는 존재하지 않는 Asset 입니다."));
    EXPECT_FALSE(cache.IsCached("Nope")) << "failures are not cached";
    EXPECT_EQ(cache.Get(""), nullptr);
    EXPECT_TRUE(log().Contains("Get : 가 Empty 입니다."));

    cache.Caching(nullptr);
    EXPECT_TRUE(log().Contains("Caching : paths가 null 입니다."));
    const std::vector<std::string> paths{"Bye"};
    cache.Caching(&paths);
    EXPECT_TRUE(cache.IsCached("Bye"));
}

TEST_F(CachedAssetTest, RemovingAnAssetNeverFreesOneSomebodyStillHolds) {
    static_assert(CachedAsset<TextAsset>::isUnloadable);
    static_assert(!CachedAsset<GameObject>::isUnloadable);

    // The base ends in a slash here and has none in the first test; both forms lead Hello to
    // Texts/Hello.
    CachedAsset<TextAsset> cache("Texts/");
    std::shared_ptr<TextAsset> held = cache.Get("Hello");
    // The shared pointer returned by Get is a temporary that dies with this statement, so the test
    // itself holds nothing on Bye. That lets the expiry check after Clear show that the asset was
    // really let go.
    std::weak_ptr<TextAsset> dropped = cache.Get("Bye");
    ASSERT_TRUE(held);
    ASSERT_FALSE(dropped.expired());

    EXPECT_TRUE(cache.Remove("Hello"));
    EXPECT_FALSE(cache.Remove("Hello"));
    EXPECT_EQ(held->text(), "hello") << "still held by the caller";
    EXPECT_EQ(engine::Resources::Load<TextAsset>("Texts/Hello"), held) << "and still the engine's copy";
    EXPECT_FALSE(cache.Remove(""));
    EXPECT_TRUE(log().Contains("Remove : path가 Empty 입니다."));

    cache.Clear();
    EXPECT_FALSE(cache.IsCached("Bye"));
    EXPECT_TRUE(dropped.expired()) << "nobody held it: unloaded";
}

TEST(CachedTemplateTest, TemplatesThatNoLongerExistAreLoadedAgain) {
    testing_support::TempAssets assets{"cached-template"};
    assets.Write("Units/Arrow.json", R"({"objects": [{"name": "Arrow"}]})");
    // Declared before the engine and reused after it, so the cache still has its entry for the
    // first template when the second lookup comes.
    CachedAsset<GameObject> cache;
    auto world = std::make_unique<engine::Engine>();
    GameObject* first = cache.Get("Units/Arrow").get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(SimpleResourcePool<GameObject>::GetResource("Units/Arrow").get(), first);

    // A new engine: the templates went with the old one.
    world.reset();
    // The old engine is reset beforehand because a plain assignment would construct the new one
    // while the old one still existed.
    world = std::make_unique<engine::Engine>();
    engine::Ref<GameObject> second = cache.Get("Units/Arrow");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name(), "Arrow");
    EXPECT_EQ(SimpleResourcePool<GameObject>::GetResource("Units/Arrow"), second);
}

TEST_F(CachedAssetTest, TheResourcePoolLogsFailuresAndTriesAgain) {
    EXPECT_EQ(SimpleResourcePool<TextAsset>::GetResource("Texts/Later"), nullptr);
    EXPECT_TRUE(log().Contains(
        "[SimpleResourcePool<TextAsset>.GetResource] 해당 경로의 리소스를 로드하지 못했습니다. path: Texts/Later"));
    // The file appears after a failed lookup of the same path, so the next call succeeds only if
    // the failure was not remembered.
    assets.Write("Texts/Later.txt", "now");
    auto later = SimpleResourcePool<TextAsset>::GetResource("Texts/Later");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->text(), "now");
    EXPECT_EQ(SimpleResourcePool<TextAsset>::GetResource("Texts/Later"), later);
}

}  // namespace
