// The gallery's page list: names as the command line takes them, and
// registrations that would make two pages answer to one name are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/Page.h"

namespace {

using gallery::Page;
using gallery::Pages;

// Checks the rules of the shared page list: which names are valid, which registrations are
// refused, and how pages are ordered and looked up. The tests use the real registered pages, so
// refused additions must leave that list as it was for the tests that follow.
TEST(PagesTest, NamesAreLowerCaseWordsJoinedBySingleHyphens) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The refused names cover the empty string, a capital, a hyphen at either end, a doubled
    // hyphen, an underscore, a space and a letter outside ASCII, given as its two UTF-8 bytes.
    const std::vector<Case> table = {
        {"easing", true},    {"keyed-transformer", true}, {"ui2", true},  {"a-b-c", true},
        {"", false},         {"Camera", false},           {"-a", false},  {"a-", false},
        {"a--b", false},     {"a_b", false},              {"a b", false}, {"caf\xC3\xA9", false},
    };
    for (const Case& c : table) {
        EXPECT_EQ(Pages::IsValidName(c.name), c.valid) << "'" << c.name << "'";
    }
}

TEST(PagesTest, ATakenOrMalformedNameOrAMissingBuildIsRefusedAndChangesNothing) {
    ASSERT_FALSE(Pages::All().empty());
    // A copy, not a reference: a reference to the live list would change along with it and the
    // comparison below would prove nothing.
    const std::vector<Page> before = Pages::All();
    const auto build = [](gallery::PageBuilder&) {};
    EXPECT_FALSE(Pages::Add(Page{before.front().name, "Again", "", build}));
    EXPECT_FALSE(Pages::Add(Page{"Not-Lower", "Title", "", build}));
    EXPECT_FALSE(Pages::Add(Page{"no-build", "Title", "", nullptr}));
    ASSERT_EQ(Pages::All().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Pages::All()[i].name, before[i].name);
        EXPECT_EQ(Pages::All()[i].title, before[i].title);
    }
    EXPECT_EQ(Pages::IndexOf("no-build"), -1);
}

TEST(PagesTest, PagesAreListedByNameAndFoundByName) {
    const std::vector<Page>& pages = Pages::All();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(Pages::IndexOf(pages[i].name), static_cast<int>(i));
        if (i > 0) {
            // Strictly less, so this proves both the sorting and that no name occurs twice.
            EXPECT_LT(pages[i - 1].name, pages[i].name);
        }
    }
    EXPECT_EQ(Pages::IndexOf("no-such-page"), -1);
    // The three of the motion kit are there.
    for (const char* name : {"camera", "easing", "tweens"}) EXPECT_GE(Pages::IndexOf(name), 0) << name;
}

}  // namespace
