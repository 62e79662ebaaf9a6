/*
 * Checks SpriteImport's lookup and sorting of parallel name and sprite lists, and SpriteAnimator's
 * timing frame by frame. Sprites are identified by name throughout, so expected results read as
 * lists of strings. The animator fixture sets its fields on an inactive object, and the tests then
 * activate it or call Play and record what the renderer shows after each frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/SpriteAnimator.h"
#include "Nimbrel/Util/SpriteImport.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::Util::SpriteAnimator;
using Velmora::Util::SpriteImport;

namespace {

// The sprites share size and pivot, so the name is what tells them apart.
std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
    auto s = Sprite::Create(Texture2D::Create(2, 2), Rect(0.0f, 0.0f, 2.0f, 2.0f), Vector2(0.5f, 0.5f));
    s->SetName(name);
    return s;
}

// An empty place becomes "-", which lets gaps be compared along with the names.
std::vector<std::string> SpriteNames(const std::vector<std::shared_ptr<Sprite>>& sprites) {
    std::vector<std::string> out;
    for (const auto& s : sprites) out.push_back(s ? s->name() : "-");
    return out;
}

class SpriteImportTest : public testing_support::TestWorld {
protected:
    SpriteImport* MakeImport(const std::vector<std::string>& names, const std::vector<std::string>& sprites) {
        auto* import = Make("Sprites")->AddComponent<SpriteImport>();
        import->m_Names = names;
        // A sprite belongs to the name at the same index; the two lists may differ in length.
        for (const auto& s : sprites) import->m_Sprites.push_back(MakeSprite(s));
        return import;
    }
};

TEST_F(SpriteImportTest, GetSpriteFindsTheFirstEntryOfAName) {
    // "idle" is at indices 0 and 2 and must give s0. "jump" is at index 3, beyond the three
    // sprites, so it gives null instead of reading past the end.
    SpriteImport* import = MakeImport({"idle", "run", "idle", "jump"}, {"s0", "s1", "s2"});
    EXPECT_EQ(import->GetSprite("idle")->name(), "s0");
    EXPECT_EQ(import->GetSprite("run")->name(), "s1");
    EXPECT_EQ(import->GetSprite("jump"), nullptr);  // no sprite at its index
    EXPECT_EQ(import->GetSprite("fly"), nullptr);
}

TEST_F(SpriteImportTest, SortAlternatesAndUsesTheCollationOrder) {
    SpriteImport* import = MakeImport({"b", "é", "A", "e", "B", "a"}, {"b", "é", "A", "e", "B", "a"});
    EXPECT_EQ(import->GetSortSymbol(), "");
    // Plain byte order would put "A" and "B" before "a". The expected order keeps letters
    // together, lower case first, and places "é" right after "e".
    const std::vector<std::string> ascending{"a", "A", "b", "B", "e", "é"};
    const std::vector<std::string> descending{"é", "e", "B", "b", "A", "a"};
    // The second round shows that the direction keeps alternating, starting from lists that are
    // already sorted.
    for (int round = 0; round < 2; ++round) {
        import->Sort();
        EXPECT_EQ(import->m_Names, ascending);
        EXPECT_EQ(SpriteNames(import->m_Sprites), ascending);
        EXPECT_EQ(import->GetSortSymbol(), " ▲");
        import->Sort();
        EXPECT_EQ(import->m_Names, descending);
        EXPECT_EQ(SpriteNames(import->m_Sprites), descending);
        EXPECT_EQ(import->GetSortSymbol(), " ▼");
    }
}

TEST_F(SpriteImportTest, SortKeepsEverySpriteWithDuplicateOrMissingNames) {
    // The two "x" entries have different sprites, and the last two sprites have no name.
    SpriteImport* import = MakeImport({"x", "a", "x"}, {"x1", "a1", "x2", "extra1", "extra2"});
    import->Sort();
    EXPECT_EQ(import->m_Names, (std::vector<std::string>{"a", "x", "x"}));
    EXPECT_EQ(SpriteNames(import->m_Sprites), (std::vector<std::string>{"a1", "x1", "x2", "extra1", "extra2"}));
    import->Sort();
    EXPECT_EQ(import->m_Names, (std::vector<std::string>{"x", "x", "a"}));
    // x1 stays ahead of x2 in descending order too, so equal names keep their order and the result
    // is not simply the ascending list reversed. The unnamed sprites stay at the tail.
    EXPECT_EQ(SpriteNames(import->m_Sprites), (std::vector<std::string>{"x1", "x2", "a1", "extra1", "extra2"}));

    // More names than sprites: the names without one keep an empty place.
    SpriteImport* short_ = MakeImport({"c", "b", "a"}, {"c1"});
    // c1 must follow "c" from index 0 to index 2, so the places before it are filled with empty
    // sprites.
    short_->Sort();
    EXPECT_EQ(short_->m_Names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SpriteNames(short_->m_Sprites), (std::vector<std::string>{"-", "-", "c1"}));
    EXPECT_EQ(short_->GetSprite("c")->name(), "c1");
}

// Frame time 0.25 s and 0.5 s per sprite: two frames each.
class SpriteAnimatorTest : public testing_support::TestWorld {
protected:
    SpriteAnimatorTest() : TestWorld(0.25) {
        object_ = Make("Flipbook");
        // The object stays inactive while its components are filled in, so playing on enable
        // cannot start before the tests have set their options.
        object_->SetActive(false);
        renderer_ = object_->AddComponent<SpriteRenderer>();
        animator_ = object_->AddComponent<SpriteAnimator>();
        for (const char* n : {"f0", "f1", "f2"}) animator_->m_Sprites.push_back(MakeSprite(n));
        animator_->m_Renderer = Ref<SpriteRenderer>(renderer_);
        animator_->m_Interval = 0.5f;
    }

    // The sprite shown now and after each of `frames` frames.
    std::vector<std::string> Shown(int frames) {
        // The state before the first Tick is included, so the result has frames + 1 entries.
        std::vector<std::string> out{Current()};
        for (int i = 0; i < frames; ++i) {
            Tick();
            out.push_back(Current());
        }
        return out;
    }
    std::string Current() const { return renderer_->sprite() ? renderer_->sprite()->name() : "-"; }

    GameObject* object_ = nullptr;
    SpriteRenderer* renderer_ = nullptr;
    SpriteAnimator* animator_ = nullptr;
};

TEST_F(SpriteAnimatorTest, PlaysOnEnableAtItsRateAndStopsAtTheEnd) {
    animator_->playOnAwake = true;
    object_->SetActive(true);
    // f0 appears on activation without waiting for a frame. After two frames of each sprite, f2
    // stays on screen.
    EXPECT_EQ(Shown(8), (std::vector<std::string>{"f0", "f0", "f1", "f1", "f2", "f2", "f2", "f2", "f2"}));
}

TEST_F(SpriteAnimatorTest, LoopsBackToTheFirstSprite) {
    animator_->m_Loop = true;
    animator_->playOnAwake = true;
    object_->SetActive(true);
    // Three sprites of two frames make a cycle of six, so entry 6 is f0 again.
    EXPECT_EQ(Shown(8), (std::vector<std::string>{"f0", "f0", "f1", "f1", "f2", "f2", "f0", "f0", "f1"}));
    // Play restarts from the first sprite.
    animator_->Play(false);
    // m_Loop is still true, yet entry 6 stays at f2: the argument to Play decides whether this run
    // loops.
    EXPECT_EQ(Shown(6), (std::vector<std::string>{"f0", "f0", "f1", "f1", "f2", "f2", "f2"}));
}

TEST_F(SpriteAnimatorTest, AZeroIntervalShowsOneSpritePerFrame) {
    object_->SetActive(true);
    // Zero and negative intervals behave alike and advance one sprite per frame, without dividing
    // the frame among several sprites or stalling.
    for (float interval : {0.0f, -1.0f}) {
        animator_->m_Interval = interval;
        animator_->Play(true);
        EXPECT_EQ(Shown(4), (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1"}));
    }
}

TEST_F(SpriteAnimatorTest, NothingToShowEndsAtOnce) {
    animator_->m_Sprites.clear();
    object_->SetActive(true);
    // Looping over an empty list must return instead of spinning forever, and the renderer is left
    // without a sprite.
    animator_->Play(true);
    EXPECT_EQ(Shown(2), (std::vector<std::string>{"-", "-", "-"}));
}

}  // namespace
