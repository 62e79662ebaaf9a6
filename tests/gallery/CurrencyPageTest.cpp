// The currency page: a click on the field taps there, and the coins it
// launches fly into the counter, which ends on the new amount.

#include <gtest/gtest.h>

#include <array>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIScreen.h"
#include "gallery/Gallery.h"
#include "gallery/Page.h"
#include "support/GalleryFixture.h"

using namespace engine;

namespace {

using CurrencyPageTest = testing_support::GalleryFixture;

TEST_F(CurrencyPageTest, AClickTapsWhereItLandsAndTheCounterCountsUp) {
    const int page = gallery::Pages::IndexOf("currency");
    ASSERT_GE(page, 0);
    frame->Show(page);
    Tick();
    GameObject* field = GameObject::Find("TapField");
    GameObject* tap = GameObject::Find("Tap");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(tap, nullptr);
    // Left of the field's centre, where no automatic tap lands.
    const Vector3 at = Centre(field) + Vector3(-120.0f, 30.0f, 0.0f);
    ClickAt(at, 1);
    EXPECT_NEAR(tap->transform()->position().x, at.x, 0.5f);
    EXPECT_NEAR(tap->transform()->position().y, at.y, 0.5f);

    // The first tap is a coin gain: the counter starts at 120 and ends above it.
    GameObject* card = GameObject::Find("CoinsCard");
    ASSERT_NE(card, nullptr);
    TextLabel* value = card->GetComponentInChildren<TextLabel>();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), "120");
    Tick(60);
    EXPECT_NE(value->text(), "120");
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

}  // namespace
