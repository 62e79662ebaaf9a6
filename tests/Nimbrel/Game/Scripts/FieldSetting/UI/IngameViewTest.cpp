/*
 * Checks the in-game ranking panel: which standing each row shows, how rows are tinted and when
 * they are hidden. The main fixture builds three rows by hand, binds them to the view's serialized
 * fields through a scene document, and creates a player and four bots. A test then calls Init,
 * passes an ordered list of pranksters with the player's rank to RefreshRanking, and reads the
 * labels, colours and active flags back from the rows. Init has to come first, since a refresh
 * before it leaves the rows as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/IngameView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "support/TestWorld.h"
#include "tests/Nimbrel/Game/Scripts/FieldSetting/UI/RankingFixtures.h"

using namespace engine;
using ranking_test::NamedDitcher;
using ranking_test::SceneDoc;
using Tarvick::Field::IngameView;

namespace {

// The two tints differ so that a row's background alone tells whether it was drawn as the
// player's.
const Color kPlayerTint{1.0f, 0.0f, 0.0f, 1.0f};
const Color kEnemyTint{0.0f, 0.0f, 1.0f, 1.0f};

struct Row {
    GameObject* go = nullptr;
    RectTransform* rtf = nullptr;
    Image* bg = nullptr;
    TextLabel* desc = nullptr;
    TextLabel* level = nullptr;
};

class IngameViewTest : public testing_support::TestWorld {
protected:
    static constexpr int kRows = 3;

    IngameView* view = nullptr;
    std::vector<Row> rows;
    NamedDitcher* player = nullptr;
    std::vector<NamedDitcher*> bots;

    // Builds the rows first, because the document needs the finished objects to make references to
    // them, and applies the fields to the view before the first frame runs.
    void SetUp() override {
        SceneDoc doc;
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < kRows; ++i) {
            Row row;
            row.go = Make("Row" + std::to_string(i));
            row.rtf = row.go->AddComponent<RectTransform>();
            row.rtf->SetSizeDelta(Vector2(200.0f, 40.0f));
            // Rows are stacked 40 units apart at x = 10, so rows[1] rests at (10, -40), the
            // position the slide-in test expects it to reach.
            row.rtf->SetAnchoredPosition(Vector2(10.0f, -40.0f * static_cast<float>(i)));
            row.bg = row.go->AddComponent<Image>();
            row.desc = Make("Desc")->AddComponent<TextLabel>();
            row.level = Make("Level")->AddComponent<TextLabel>();
            list.push_back({{"GO_Self", doc.Ref(row.go)},
                            {"RTF_Self", doc.Ref(row.rtf)},
                            {"IMG_BG", doc.Ref(row.bg)},
                            {"TMP_Desc", doc.Ref(row.desc)},
                            {"TMP_Level", doc.Ref(row.level)}});
            rows.push_back(row);
        }
        view = Make("Panel")->AddComponent<IngameView>();
        doc.Apply(view, {{"LIST_CLS_Rank", list},
                         {"_playerRankBGColor", {kPlayerTint.r, kPlayerTint.g, kPlayerTint.b, kPlayerTint.a}},
                         {"_enemyRankBGColor", {kEnemyTint.r, kEnemyTint.g, kEnemyTint.b, kEnemyTint.a}}});
        player = Make("Player")->AddComponent<NamedDitcher>();
        // Four bots and the player make five entries for three rows, which leaves room for a
        // player ranked below the last row. The bots get different names so that swapped rows show
        // up in the text.
        const EFakeDitcherName names[] = {EFakeDitcherName::NoScopeNinja, EFakeDitcherName::xX_GlitchXx,
                                          static_cast<EFakeDitcherName>(3), static_cast<EFakeDitcherName>(4)};
        for (EFakeDitcherName name : names) {
            auto* bot = Make("Bot")->AddComponent<NamedDitcher>();
            bot->SetName(name);
            bots.push_back(bot);
        }
        Tick();
    }

    // The standings with the player at the given 1-based rank.
    std::vector<Ditcher*> StandingsWithPlayerAt(int rank) {
        std::vector<Ditcher*> list(bots.begin(), bots.end());
        // The rank must be 1 to 5. With rank 5 the insert position is begin() + 4, the end of the
        // four bots, so the player comes last.
        list.insert(list.begin() + (rank - 1), player);
        return list;
    }
};

TEST_F(IngameViewTest, RefreshBeforeInitChangesNothing) {
    rows[0].desc->SetText("untouched");
    view->RefreshRanking(1, StandingsWithPlayerAt(1), player);
    EXPECT_EQ(rows[0].desc->text(), "untouched");
    EXPECT_FALSE(view->IsPlaying());
}

TEST_F(IngameViewTest, InitSlidesRowsInFromTheRight) {
    view->Init();
    // The slide starts at x = 200, equal to the row's width, and leaves y alone. After 1.1 s the
    // row is back at its own x of 10.
    EXPECT_FLOAT_EQ(rows[1].rtf->anchoredPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(rows[1].rtf->anchoredPosition().y, -40.0f);
    TickFor(1.1);
    EXPECT_NEAR(rows[1].rtf->anchoredPosition().x, 10.0f, 1e-4f);
    EXPECT_TRUE(view->IsPlaying());
}

TEST_F(IngameViewTest, RowsFollowThePlayersRank) {
    player->AddScore(7);
    bots[0]->AddScore(9);
    const std::string gold = "<color=#ffff00ff>1st</color>  ";
    const std::string first = EnumName(bots[0]->Name());
    const std::string second = EnumName(bots[1]->Name());
    struct Case {
        int rank;
        std::vector<std::string> desc;
        int playerRow;  // 1-based
        bool lastShown;
    };
    // The player keeps a row even when ranked below the last one: at rank 5 the third row reads
    // "5th  Player" in place of the third-placed bot. At ranks 1 and 2 the third row still gets
    // its text but is hidden.
    const std::vector<Case> cases = {
        {1, {gold + "Player", "2nd  " + first, "3rd  " + second}, 1, false},
        {2, {gold + first, "2nd  Player", "3rd  " + second}, 2, false},
        {3, {gold + first, "2nd  " + second, "3rd  Player"}, 3, true},
        {5, {gold + first, "2nd  " + second, "5th  Player"}, 3, true},
    };
    // Init runs once and the cases share the view, so the row hidden at rank 2 has to be shown
    // again at rank 3.
    view->Init();
    for (const Case& c : cases) {
        SCOPED_TRACE("player rank " + std::to_string(c.rank));
        view->RefreshRanking(c.rank, StandingsWithPlayerAt(c.rank), player);
        for (int n = 1; n <= kRows; ++n) {
            const Row& row = rows[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(row.desc->text(), c.desc[static_cast<std::size_t>(n - 1)]);
            EXPECT_EQ(row.bg->color(), n == c.playerRow ? kPlayerTint : kEnemyTint);
        }
        EXPECT_EQ(rows[c.playerRow - 1].level->text(), "7");
        EXPECT_EQ(rows[2].go->activeSelf(), c.lastShown);
    }
    // In the last case the leader is bots[0], whose score of 9 belongs in the first row.
    EXPECT_EQ(rows[0].level->text(), "9");
}

TEST_F(IngameViewTest, ShortStandingsHideTheirRowsAndASingleRowStaysThePlayers) {
    view->Init();
    // Only the player and one bot: the middle row has no entry and is hidden.
    player->AddScore(4);
    // With two entries and the player second, the first two rows stay visible. The one-entry list
    // below then has nothing for rows[1], which must be hidden rather than read past the end of
    // the list.
    std::vector<Ditcher*> two{bots[0], player};
    view->RefreshRanking(2, two, player);
    EXPECT_TRUE(rows[0].go->activeSelf());
    EXPECT_TRUE(rows[1].go->activeSelf());
    EXPECT_EQ(rows[1].desc->text(), "2nd  Player");
    std::vector<Ditcher*> one{player};
    view->RefreshRanking(1, one, player);
    EXPECT_FALSE(rows[1].go->activeSelf()) << "no entry for row 2";
    EXPECT_EQ(rows[0].desc->text(), "<color=#ffff00ff>1st</color>  Player");
}

// A fixture of its own, because the one above always builds three rows in SetUp.
class SingleRowIngameViewTest : public testing_support::TestWorld {};

TEST_F(SingleRowIngameViewTest, TheLeaderTextDoesNotOverwriteThePlayersOnlyRow) {
    SceneDoc doc;
    GameObject* go = Make("Row");
    auto* rtf = go->AddComponent<RectTransform>();
    auto* desc = Make("Desc")->AddComponent<TextLabel>();
    auto* level = Make("Level")->AddComponent<TextLabel>();
    nlohmann::json list = nlohmann::json::array();
    // No IMG_BG is bound here, so this refresh also runs on a row without a background image.
    list.push_back({{"GO_Self", doc.Ref(go)}, {"RTF_Self", doc.Ref(rtf)}, {"TMP_Desc", doc.Ref(desc)},
                    {"TMP_Level", doc.Ref(level)}});
    auto* view = Make("Panel")->AddComponent<IngameView>();
    doc.Apply(view, {{"LIST_CLS_Rank", list}});
    auto* player = Make("Player")->AddComponent<NamedDitcher>();
    auto* bot = Make("Bot")->AddComponent<NamedDitcher>();
    bot->SetName(EFakeDitcherName::NoScopeNinja);
    Tick();
    view->Init();
    bot->AddScore(5);
    // The single row is both the leader's and the player's. The player is second, so the row must
    // read "2nd  Player" and not the bot's gold "1st" line.
    view->RefreshRanking(2, {bot, player}, player);
    EXPECT_EQ(desc->text(), "2nd  Player");
}

}  // namespace
