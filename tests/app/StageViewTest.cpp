// The bell board badge's colour: grey for a ring worth 1, warmer the more a ring pays.

#include "app/StageView.h"

#include <gtest/gtest.h>

#include <cmath>

using ringaway_app::StageView;

namespace {

TEST(StageViewTest, BadgesAreGreyForOneAndWarmerForMore) {
    const engine::Color one = StageView::BadgeColor(1);
    EXPECT_LT(std::fabs(one.r - one.b), 0.1f) << "worth 1 is grey";
    EXPECT_LT(std::fabs(one.r - one.g), 0.1f);
    EXPECT_EQ(StageView::BadgeColor(0).g, one.g);
    // From 2 on: a clear warm colour whose green falls (yellow, orange, red) until 7, then stays.
    float green = 1.0f;
    for (int worth = 2; worth <= 12; ++worth) {
        SCOPED_TRACE(worth);
        const engine::Color c = StageView::BadgeColor(worth);
        EXPECT_GT(c.r - c.b, 0.5f);
        EXPECT_LE(c.g, green);
        if (worth > 2 && worth <= 7) {
            EXPECT_LT(c.g, green);
        }
        green = c.g;
    }
    EXPECT_EQ(StageView::BadgeColor(7).g, StageView::BadgeColor(100).g);
}

}  // namespace
