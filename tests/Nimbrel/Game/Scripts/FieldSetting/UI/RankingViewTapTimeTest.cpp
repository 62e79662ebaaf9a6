#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankingView.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "tests/Nimbrel/Game/Scripts/FieldSetting/UI/RankingFixtures.h"

using namespace engine;
using ranking_test::NamedDitcher;
using ranking_test::SceneDoc;
using Tarvick::Field::RankingView;

namespace {

// A millisecond is exact on the engine clock, so waits end on the frame they are due.
constexpr double kFrame = 0.001;
// From Show: fade and halo 0.6 s, title until 0.95 s, then 0.2 s before the cards open.
constexpr double kCardsOpenAt = 0.95 + 0.2;

// When a tap is first accepted, counted from the moment the cards begin to open.
double TapDelay(int cards) { return cards * 0.12 + 0.3; }

class RankingViewTapTimeTest : public testing_support::TestWorld {
protected:
    RankingViewTapTimeTest() : TestWorld(kFrame) {}

    struct Screen {
        RankingView* view = nullptr;
        CanvasGroup* group = nullptr;
        GameObject* tapHint = nullptr;
        GameObject* cover = nullptr;
        std::vector<GameObject*> objects;
        int closes = 0;
    };

    void SetUp() override { Input::Feed().Clear(); }
    void TearDown() override { Input::Feed().Clear(); }

    // A results screen with `cards` rank cards, shown with standings that fill them.
    void Open(Screen& s, int cards) {
        SceneDoc doc;
        GameObject* root = Make("Results");
        s.objects.push_back(root);
        s.group = root->AddComponent<CanvasGroup>();
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < cards; ++i) {
            GameObject* card = Make("Card" + std::to_string(i));
            card->AddComponent<RectTransform>();
            s.objects.push_back(card);
            list.push_back({{"GO_Self", doc.Ref(card)}});
        }
        s.tapHint = Make("Tap");
        s.cover = Make("Cover");
        s.objects.push_back(s.tapHint);
        s.objects.push_back(s.cover);
        root->SetActive(false);
        s.view = root->AddComponent<RankingView>();
        doc.Apply(s.view, {{"LIST_CLS_RankCard", list},
                           {"GO_TaptoContinue", doc.Ref(s.tapHint)},
                           {"_canvasGroup", doc.Ref(s.group)},
                           {"_go", doc.Ref(s.cover)}});
        root->SetActive(true);
        std::vector<Ditcher*> standings;
        for (int i = 0; i <= cards; ++i) {
            auto* d = Make("Prankster")->AddComponent<NamedDitcher>();
            d->SetName(static_cast<EFakeDitcherName>(i));
            s.objects.push_back(d->gameObject());
            standings.push_back(d);
        }
        Ditcher* player = standings.front();
        s.view->Show(standings, player, 0, [&s] { ++s.closes; });
    }

    void Close(Screen& s) {
        for (GameObject* go : s.objects) Object::DestroyImmediate(go);
        s.objects.clear();
    }

    void Tap() {
        Input::Feed().PressPointer(0);
        Tick();
        Input::Feed().ReleasePointer(0);
    }
};

TEST_F(RankingViewTapTimeTest, ATapIsAcceptedOnlyOnceEveryCardHasHadItsTurn) {
    // Frame (from Show) on which each screen first takes a tap.
    int firstFrame0 = 0;
    for (int cards : {0, 1, 4, 7}) {
        SCOPED_TRACE(std::to_string(cards) + " cards");
        const double due = kCardsOpenAt + TapDelay(cards);

        // Until the tap is due the screen shows no hint and lets no input through.
        Screen s;
        Open(s, cards);
        int frame = 0;
        while (!s.tapHint->activeSelf() && frame < 5000) {
            EXPECT_FALSE(s.group->interactable());
            EXPECT_FALSE(s.group->blocksRaycasts());
            Tick();
            ++frame;
        }
        const double opensAt = frame * kFrame;
        EXPECT_GE(opensAt, due - 1e-9);
        // A delay held in single precision may round up past its frame.
        EXPECT_LE(opensAt, due + kFrame + 1e-9);
        EXPECT_TRUE(s.group->interactable());
        EXPECT_TRUE(s.group->blocksRaycasts());
        // The intro before the cards is the same for every count: the rest is 0.12 s a card.
        if (cards == 0) firstFrame0 = frame;
        EXPECT_NEAR((frame - firstFrame0) * kFrame, cards * 0.12, kFrame + 1e-9);
        Close(s);

        struct Row {
            const char* name;
            int tapFrame;
            int closes;
        };
        const Row rows[] = {
            {"a frame early: ignored and not remembered", frame - 1, 0},
            {"on the frame it is due: closes a second later", frame, 1},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            Screen t;
            Open(t, cards);
            Tick(r.tapFrame - 1);
            Tap();
            EXPECT_EQ(t.cover->activeSelf(), r.closes == 1);
            TickFor(0.999);
            EXPECT_EQ(t.closes, 0);
            TickFor(0.002);
            EXPECT_EQ(t.closes, r.closes);
            Close(t);
        }
    }
}

}  // namespace
