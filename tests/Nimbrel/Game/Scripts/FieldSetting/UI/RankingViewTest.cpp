/*
 * Checks the results screen: what its rank cards show for different standings, and the intro that
 * leads to a tap and then to the close callback. The fixture wires four cards, the title, the
 * halo, the tap hint and a cover into the view through a scene document, then adds a player and
 * four bots. Tests call Show with an ordered list and read the scene objects back, either at once
 * or after a set number of frames. Input comes through a shared feed, which is cleared before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "support/TestWorld.h"
#include "tests/Nimbrel/Game/Scripts/FieldSetting/UI/RankingFixtures.h"

using namespace engine;
using ranking_test::NamedDitcher;
using ranking_test::SceneDoc;
using Tarvick::Field::RankingView;

namespace {

// At 0.05 s a frame, the steps of the timeline test are whole frame counts: 2 frames are 0.1 s, 12
// are 0.6 s and 19 are 0.95 s.
constexpr double kFrame = 0.05;
// Bound to _playerCardColor and expected back as the colour of the player's name label.
const Color kPlayerText{0.0f, 1.0f, 0.0f, 1.0f};

// Handles to the parts of one card, kept so that tests can read back what the view wrote to them.
struct Card {
    GameObject* go = nullptr;
    Image* background = nullptr;
    Image* flag = nullptr;
    Image* shine = nullptr;
    TextLabel* num = nullptr;
    TextLabel* name = nullptr;
    TextLabel* coin = nullptr;
};

// Holds one wired results screen and its standings. closes counts how often the view's close
// callback has run.
class RankingViewTest : public testing_support::TestWorld {
protected:
    static constexpr int kCards = 4;

    RankingViewTest() : TestWorld(kFrame) {}

    RankingView* view = nullptr;
    CanvasGroup* group = nullptr;
    GameObject* title = nullptr;
    GameObject* halo = nullptr;
    GameObject* tapHint = nullptr;
    GameObject* cover = nullptr;
    GameObject* shineArea = nullptr;
    TextLabel* rankBox = nullptr;
    TextLabel* scoreBox = nullptr;
    GameObject* scoreBoxGo = nullptr;
    std::vector<Card> cards;
    NamedDitcher* player = nullptr;
    std::vector<NamedDitcher*> bots;
    int closes = 0;

    void SetUp() override {
        // The feed outlives a single test, so a press left over from another one could otherwise
        // count as a tap here.
        Input::Feed().Clear();
        SceneDoc doc;
        GameObject* root = Make("Results");
        group = root->AddComponent<CanvasGroup>();
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < kCards; ++i) {
            Card c;
            c.go = Make("Card" + std::to_string(i));
            c.go->AddComponent<RectTransform>();
            GameObject* bg = Make("Bg");
            bg->AddComponent<RectTransform>();
            c.background = bg->AddComponent<Image>();
            c.flag = Make("Flag")->AddComponent<Image>();
            c.shine = Make("Shine")->AddComponent<Image>();
            c.num = Make("Num")->AddComponent<TextLabel>();
            c.name = Make("Name")->AddComponent<TextLabel>();
            c.coin = Make("Coin")->AddComponent<TextLabel>();
            // The background becomes child 0 and the flag child 1. The other parts stay outside
            // the card, so a shine area found at index 1 sits between these two.
            for (GameObject* child : {bg, c.flag->gameObject()}) child->transform()->SetParent(c.go->transform(), false);
            list.push_back({{"GO_Self", doc.Ref(c.go)},
                            {"IMG_Background", doc.Ref(c.background)},
                            {"IMG_RankFlag", doc.Ref(c.flag)},
                            {"IMG_Shine", doc.Ref(c.shine)},
                            {"TMP_RankNum", doc.Ref(c.num)},
                            {"TMP_RankName", doc.Ref(c.name)},
                            {"TMP_Coin", doc.Ref(c.coin)}});
            cards.push_back(c);
        }
        title = Make("Title");
        halo = Make("Halo");
        auto* haloImage = halo->AddComponent<Image>();
        tapHint = Make("Tap");
        cover = Make("Cover");
        shineArea = Make("ShineArea");
        // Starts off centre at (5, 5), so the later check for (0, 0) shows that the view resets
        // the position when it moves the area onto a card.
        shineArea->AddComponent<RectTransform>()->SetAnchoredPosition(Vector2(5.0f, 5.0f));
        auto* shineImage = shineArea->AddComponent<Image>();
        rankBox = Make("RankBox")->AddComponent<TextLabel>();
        scoreBoxGo = Make("ScoreBox");
        scoreBox = Make("ScoreText")->AddComponent<TextLabel>();
        // Scene fields are in place before Awake, as when a scene loads.
        root->SetActive(false);
        view = root->AddComponent<RankingView>();
        doc.Apply(view, {{"LIST_CLS_RankCard", list},
                         {"CLS_Rank", {{"TMP_PlayerRank", doc.Ref(rankBox)}}},
                         {"CLS_Score", {{"GO_Self", doc.Ref(scoreBoxGo)}, {"TMP_PlayerSCore", doc.Ref(scoreBox)}}},
                         {"GO_Title", doc.Ref(title)},
                         {"GO_TaptoContinue", doc.Ref(tapHint)},
                         {"IMG_halo", doc.Ref(haloImage)},
                         {"IMG_ShineArea", doc.Ref(shineImage)},
                         {"_canvasGroup", doc.Ref(group)},
                         {"_go", doc.Ref(cover)},
                         {"_playerCardColor", {kPlayerText.r, kPlayerText.g, kPlayerText.b, kPlayerText.a}}});
        // Becomes active only after the fields are applied. The cover is expected to be hidden
        // from here on, before any call to Show.
        root->SetActive(true);
        player = Make("Player")->AddComponent<NamedDitcher>();
        for (int i = 1; i <= kCards; ++i) {
            auto* bot = Make("Bot")->AddComponent<NamedDitcher>();
            bot->SetName(static_cast<EFakeDitcherName>(i));
            // Scores rise from 10 to 40 along the list, so the standings are not in score order.
            // The tests thus show that cards follow the order of the list and the given rank
            // rather than sorting by score.
            bot->AddScore(10 * i);
            bots.push_back(bot);
        }
        player->AddScore(3);
        Tick();
    }

    void TearDown() override { Input::Feed().Clear(); }

    std::vector<Ditcher*> StandingsWithPlayerAt(int rank) {
        std::vector<Ditcher*> list(bots.begin(), bots.end());
        // Valid ranks are 1 to 5. Rank 5 inserts at the end, after the four bots, which puts the
        // player one place below the last card.
        list.insert(list.begin() + (rank - 1), player);
        return list;
    }

    // The score is passed apart from the player and goes to the score box. The default of 3 equals
    // the score the player gets in SetUp.
    void Show(int rank, int score = 3) {
        view->Show(StandingsWithPlayerAt(rank), player, score, [this] { ++closes; });
    }

    // Holds the pointer down for exactly one frame, so each tap also moves the clock on by 0.05 s,
    // which the timeline test counts.
    void Tap() {
        Input::Feed().PressPointer(0);
        Tick();
        Input::Feed().ReleasePointer(0);
    }
};

TEST_F(RankingViewTest, CreationHidesTheCover) { EXPECT_FALSE(cover->activeSelf()); }

TEST_F(RankingViewTest, CardsMarkThePlayerWhereItRanks) {
    struct Case {
        int rank;
        std::vector<std::string> names, nums, coins;
        int playerCard;  // 1-based
    };
    const auto bot = [this](int i) { return EnumName(bots[static_cast<std::size_t>(i)]->Name()); };
    // At rank 5 the player takes the fourth card, labelled "5th" with its own 3 coins, and the bot
    // with 40 is not shown. At rank 4 the names are the same and just the number differs.
    const std::vector<Case> cases = {
        {1, {"Player", bot(0), bot(1), bot(2)}, {"1st", "2nd", "3rd", "4th"}, {"3", "10", "20", "30"}, 1},
        {2, {bot(0), "Player", bot(1), bot(2)}, {"1st", "2nd", "3rd", "4th"}, {"10", "3", "20", "30"}, 2},
        {4, {bot(0), bot(1), bot(2), "Player"}, {"1st", "2nd", "3rd", "4th"}, {"10", "20", "30", "3"}, 4},
        {5, {bot(0), bot(1), bot(2), "Player"}, {"1st", "2nd", "3rd", "5th"}, {"10", "20", "30", "3"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player rank " + std::to_string(c.rank));
        // The cases reuse one view, so each Show has to undo the last. The shine area, for
        // example, moves from the first card to the second and then to the fourth.
        Show(c.rank);
        EXPECT_EQ(rankBox->text(), c.nums[static_cast<std::size_t>(c.playerCard - 1)]);
        EXPECT_EQ(scoreBox->text(), "3");
        for (int n = 1; n <= kCards; ++n) {
            const Card& card = cards[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(card.name->text(), c.names[static_cast<std::size_t>(n - 1)]);
            EXPECT_EQ(card.num->text(), c.nums[static_cast<std::size_t>(n - 1)]);
            EXPECT_EQ(card.coin->text(), c.coins[static_cast<std::size_t>(n - 1)]);
        }
        const Card& mine = cards[static_cast<std::size_t>(c.playerCard - 1)];
        EXPECT_EQ(mine.name->color(), kPlayerText);
        EXPECT_EQ(mine.background->gameObject()->GetComponent<RectTransform>()->sizeDelta(), Vector2(540.0f, 80.0f));
        EXPECT_EQ(shineArea->transform()->parent(), mine.go->transform());
        EXPECT_EQ(shineArea->GetComponent<RectTransform>()->anchoredPosition(), Vector2(0.0f, 0.0f));
        // Child order decides what is drawn on top: at index 1 the shine area lies over the
        // background and under the flag.
        EXPECT_EQ(mine.go->transform()->children()[1], shineArea->transform());
    }
    // Read after the last case: the first card has its flag and the fourth, here labelled "5th",
    // has none.
    EXPECT_TRUE(cards[0].flag->gameObject()->activeSelf());
    EXPECT_FALSE(cards[3].flag->gameObject()->activeSelf());
}

TEST_F(RankingViewTest, CardsBeyondShortStandingsAreHidden) {
    // The player and one bot on four cards: cards 3 and 4 have no entry.
    player->AddScore(3);
    // Both entries fit on cards, so the player stays on card 2. The remaining cards are hidden
    // instead of keeping old text.
    view->Show({bots[0], player}, player, 3, [this] { ++closes; });
    EXPECT_TRUE(cards[0].go->activeSelf());
    EXPECT_TRUE(cards[1].go->activeSelf());
    EXPECT_EQ(cards[1].name->text(), "Player");
    EXPECT_FALSE(cards[2].go->activeSelf());
    EXPECT_FALSE(cards[3].go->activeSelf());
}

TEST_F(RankingViewTest, NegativeScoreHidesTheScoreBox) {
    // A score of -1 means that there is no score to show, so the whole box is switched off, not
    // just its text.
    Show(2, -1);
    EXPECT_FALSE(scoreBoxGo->activeSelf());
}

TEST_F(RankingViewTest, IntroTimelineTapAndClose) {
    Show(2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // Cards are folded in height alone: y starts at 0 while x and z stay at 1.
    EXPECT_EQ(cards[0].go->transform()->localScale(), Vector3(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(group->interactable());

    Tick(2);  // 0.1 s: half faded in
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
    Tick(10);  // 0.6 s: halo settled, title not started
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(halo->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(title->transform()->localScale().x, 0.0f);
    Tick(7);  // 0.95 s: title settled, cards still folded
    EXPECT_NEAR(title->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cards[0].go->transform()->localScale().y, 0.0f);

    // Taps during the intro are ignored.
    Tap();  // 1.0 s
    TickFor(0.5);  // 1.5 s: cards 1 to 3 open, card 4 not yet
    EXPECT_NEAR(cards[0].go->transform()->localScale().y, 1.0f, 1e-4f);
    EXPECT_NEAR(cards[0].shine->color().a, 0.0f, 1e-4f);
    EXPECT_NEAR(cards[2].go->transform()->localScale().y, 1.0f, 1e-4f);
    EXPECT_FALSE(view->IsWaitingForTap());
    EXPECT_FALSE(tapHint->activeSelf());

    // Cards start to open at 0.95 + 0.2 = 1.15 s, and four of them delay the tap by 4 * 0.12 + 0.3
    // = 0.78 s. It is therefore accepted from about 1.93 s, between the checks at 1.5 s and 2.0 s.
    TickFor(0.5);  // 2.0 s: waiting for the tap
    EXPECT_NEAR(cards[3].go->transform()->localScale().y, 1.0f, 1e-4f);
    EXPECT_TRUE(view->IsWaitingForTap());
    EXPECT_TRUE(tapHint->activeSelf());
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_FALSE(cover->activeSelf());

    // The cover appears on the frame of the tap, but the callback waits about a second: it has not
    // run after 0.9 s and has run after 1.1 s.
    Tap();
    EXPECT_TRUE(cover->activeSelf());
    TickFor(0.9);
    EXPECT_EQ(closes, 0);
    TickFor(0.2);
    EXPECT_EQ(closes, 1);
    // A tap after closing must not start a second close. Two seconds is longer than the closing
    // wait, so a repeated callback would be counted.
    Tap();
    TickFor(2.0);
    EXPECT_EQ(closes, 1);
}

}  // namespace
