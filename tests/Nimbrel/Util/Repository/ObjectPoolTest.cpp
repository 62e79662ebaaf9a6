/*
 * Exercises a pool whose items are scene components copied from an origin component, from creation
 * under a parent to hand-out, return, termination and loss of the underlying scene object. The
 * copies count their own hooks, so a test can read from a copy which stages it has been through.
 * The origin stays outside the pool and serves as the model. Destroy takes effect at the end of a
 * frame, so tests that rely on it call Tick before looking at the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/Repository/ObjectPool.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "support/TestWorld.h"

namespace object_pool_test {

// A pooled scene component that counts its life events and, like a glyph,
// shows itself when handed out.
class Glyph : public engine::Behaviour, public Velmora::Util::IPoolObject {
    ENGINE_CLASS(Glyph, engine::Behaviour)
public:
    Velmora::Util::IPoolBase* OwnPool() const override { return pool_; }
    void SetOwnPool(Velmora::Util::IPoolBase* pool) override { pool_ = pool; }
    void OnGenerate() override { ++generated; }
    void OnGet() override {
        ++got;
        gameObject()->SetActive(true);
    }
    void OnReturn() override { ++returned; }
    void OnTerminate() override { ++terminated; }
    void ReturnToPool() {
        // The pointer is null once the copy has been terminated or its pool is gone, and the call
        // then does nothing. Otherwise the copy goes back through the untyped interface, which
        // converts it to the pool's item type.
        if (pool_ != nullptr) pool_->Return(this);
    }

    int generated = 0, got = 0, returned = 0, terminated = 0;

private:
    // Not owned. The pool sets it through SetOwnPool and sets it back to null when it gives the
    // copy up, so it does not outlive the pool.
    Velmora::Util::IPoolBase* pool_ = nullptr;
};

// Not a Glyph: for the untyped conversion.
class Other : public engine::Behaviour {
    ENGINE_CLASS(Other, engine::Behaviour)
};

}  // namespace object_pool_test

ENGINE_COMPONENT(object_pool_test::Glyph)
ENGINE_COMPONENT(object_pool_test::Other)

namespace {

using engine::GameObject;
using engine::Ref;
using object_pool_test::Glyph;
using Velmora::Util::ObjectPool;

class ObjectPoolTest : public testing_support::TestWorld {
protected:
    ObjectPoolTest() {
        GameObject* go = Make("Digit");
        origin = go->AddComponent<Glyph>();
        parent = Make("Pools")->transform();
    }
    Glyph* origin = nullptr;
    engine::Transform* parent = nullptr;
};

TEST_F(ObjectPoolTest, FirstCopiesAreMadeUnderTheParentDeactivatedAndNamedLikeTheOrigin) {
    ObjectPool<Glyph> pool(origin, parent, 3);
    ASSERT_EQ(pool.InactiveCount(), 3);
    EXPECT_EQ(parent->childCount(), 3);
    for (const Ref<Glyph>& g : pool.GetInactives()) {
        ASSERT_TRUE(g);
        EXPECT_EQ(g->gameObject()->name(), "Digit");
        EXPECT_FALSE(g->gameObject()->activeSelf()) << "the pool's own return hook ran at creation";
        EXPECT_EQ(g->generated, 1);
        // A new copy counts one return before it was ever handed out, because creation ends with
        // the return step; that step is also what deactivates it.
        EXPECT_EQ(g->returned, 1);
        EXPECT_EQ(g->OwnPool(), &pool);
        EXPECT_NE(g.get(), origin);
    }

    Ref<Glyph> g = pool.Get(true);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->gameObject()->activeSelf()) << "the glyph shows itself in its OnGet";
    g->ReturnToPool();
    EXPECT_FALSE(g->gameObject()->activeSelf());
    EXPECT_EQ(pool.ActiveCount(), 0);

    // The flag is read when an object comes back, so changing it after creation affects the next
    // Return. The copy was activated by its OnGet and now stays so.
    pool.InactiveObject = false;
    g = pool.Get(true);
    pool.Return(g);
    EXPECT_TRUE(g->gameObject()->activeSelf()) << "InactiveObject off: returned objects stay active";
}

TEST_F(ObjectPoolTest, TheInitializerAndTheGeneratorForms) {
    int initialised = 0;
    // The initializer runs once for each new copy, so two copies bring the counter to 2.
    ObjectPool<Glyph> withInit(origin, parent, [&](Glyph* copy) { initialised += copy != nullptr ? 1 : 0; }, 2);
    EXPECT_EQ(withInit.Count(), 2);
    EXPECT_EQ(initialised, 2);

    // This form takes no parent: the generator alone decides where a copy lives, here at the scene
    // root. Deactivation is still done by the pool, whichever form made the copy.
    ObjectPool<Glyph> withGenerator(
        origin, [](const Ref<Glyph>& o) { return Ref<Glyph>(engine::Object::Instantiate(o.get())); }, 1);
    ASSERT_EQ(withGenerator.InactiveCount(), 1);
    EXPECT_EQ(withGenerator.GetInactives()[0]->transform()->parent(), nullptr);
    EXPECT_FALSE(withGenerator.GetInactives()[0]->gameObject()->activeSelf());
}

TEST_F(ObjectPoolTest, TerminatedCopiesAreDestroyedAtTheEndOfTheFrame) {
    ObjectPool<Glyph> pool(origin, parent, 2);
    Ref<Glyph> g = pool.Get(false);
    pool.Terminate(g);
    EXPECT_EQ(g->terminated, 1);
    EXPECT_EQ(g->OwnPool(), nullptr);
    // Until the frame ends the terminated copy can still be read, as the checks above do. After it
    // the Ref tests false.
    Tick();
    EXPECT_FALSE(g);
    pool.Clear(false);
    Tick();
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_EQ(pool.Capacity(), 2);
}

TEST_F(ObjectPoolTest, GetDropsCopiesThatDiedWithTheirParentAndGoesOn) {
    ObjectPool<Glyph> pool(origin, parent, 2);
    Ref<Glyph> out = pool.Get(false);
    // Moving the copy to the root lets it survive the destruction of the parent, so just the
    // waiting copy dies.
    out->transform()->SetParent(nullptr);
    engine::Object::Destroy(parent->gameObject());
    Tick();
    // The pool does not notice the destruction by itself: the dead entry is counted until Get
    // comes across it.
    ASSERT_EQ(pool.InactiveCount(), 1);
    EXPECT_FALSE(pool.GetInactives()[0]) << "the waiting copy died with the parent";

    Ref<Glyph> next = pool.Get(true);
    ASSERT_TRUE(next) << "a new copy replaces the dead one";
    EXPECT_NE(next, out);
    EXPECT_EQ(pool.InactiveCount(), 0);
    EXPECT_EQ(pool.ActiveCount(), 2);
    EXPECT_EQ(next->transform()->parent(), nullptr) << "made at the root once the parent is gone";
}

TEST_F(ObjectPoolTest, ObjectsAreKnownByIdentityAndConvertedChecked) {
    ObjectPool<Glyph> pool(origin, parent, 1);
    Ref<Glyph> out = pool.Get(false);
    Velmora::Util::IPoolBase& untyped = pool;
    EXPECT_TRUE(untyped.Contains(out.get()));
    EXPECT_FALSE(pool.Contains(origin)) << "the origin is not pooled";

    // A destroyed object is still recognised by its id, and no later object takes its place.
    engine::Object::DestroyImmediate(out->gameObject());
    EXPECT_TRUE(pool.Contains(out));
    auto* newcomer = Make("Newcomer")->AddComponent<Glyph>();
    EXPECT_FALSE(pool.Contains(newcomer));
    pool.Return(out);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_TRUE(pool.Get(true)) << "the dead copy is dropped, a new one made";

    auto* other = Make("Other")->AddComponent<object_pool_test::Other>();
    // A live object of another type cannot be converted and throws, while an empty reference holds
    // nothing to convert and is ignored.
    EXPECT_THROW(untyped.Return(other), std::bad_cast);
    EXPECT_NO_THROW(untyped.Return(Ref<object_pool_test::Other>()));
}

TEST_F(ObjectPoolTest, APoolDestroyedWhileItsObjectsAreOutLeavesThemWithoutAPool) {
    // Declared outside the block so that the copy is still referenced after the pool is destroyed.
    Ref<Glyph> out;
    {
        auto pool = std::make_unique<ObjectPool<Glyph>>(origin, parent, 1);
        out = pool->Get(false);
        ASSERT_EQ(out->OwnPool(), pool.get());
    }
    EXPECT_EQ(out->OwnPool(), nullptr);
    out->ReturnToPool();  // harmless
    EXPECT_TRUE(out);
}

}  // namespace
