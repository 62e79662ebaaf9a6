// What a tournament keeps of a round: read from its event stream, and sent
// from a round's process to the parent as one line.

#include "app/RoundTally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ringaway_app::RoundTally;
using json = nlohmann::ordered_json;

namespace {

// One entry of a hand-written event stream: `t` is handed on as the event's time, so a test picks
// the clock freely instead of running a game.
struct Event {
    double t;
    json body;
};

// Feeds the events to a fresh tally in list order, numbering the frames 1, 2, 3 and so on. The
// list has to be in time order already, as nothing here sorts it.
RoundTally::Result Tally(const std::vector<Event>& events) {
    RoundTally tally;
    int frame = 0;
    for (const Event& e : events) tally.OnGameEvent(e.t, ++frame, e.body);
    return tally.result();
}

json Ranking(std::vector<std::string> order) { return {{"ev", "ranking"}, {"order", order}}; }

// `order` and `scores` run in parallel, best first: the score at index i belongs to the name at
// index i.
json End(std::vector<std::string> order, std::vector<int> scores) {
    return {{"ev", "round_end"}, {"order", order}, {"scores", scores}};
}

// Used with kScores by index, so bot2 wins with 30 and the player is second with 25.
const std::vector<std::string> kOrder = {"bot2", "player", "bot1", "bot4", "bot3"};
const std::vector<int> kScores = {30, 25, 10, 7, 0};

TEST(RoundTallyTest, CountsPaidRingsStunBeginningsAndCatchesOfEachPrankster) {
    const RoundTally::Result r = Tally({
        {1.0, {{"ev", "board"}, {"who", "player"}, {"paid", 5}}},  // before the round: not counted
        {2.0, {{"ev", "round_start"}, {"scene", 3}}},
        {3.0, {{"ev", "board"}, {"who", "player"}, {"paid", 5}}},
        {4.0, {{"ev", "board"}, {"who", "player"}, {"paid", 0}}},  // an open door pays nothing
        {4.5, {{"ev", "board"}, {"who", 7}, {"kind", "resident"}, {"paid", 0}}},
        {5.0, {{"ev", "board"}, {"who", "bot3"}, {"paid", 2}}},
        {6.0, {{"ev", "stun"}, {"who", "player"}, {"phase", "begin"}, {"cause", "bump"}}},
        {9.0, {{"ev", "stun"}, {"who", "player"}, {"phase", "free"}, {"cause", "bump"}}},
        {10.5, {{"ev", "stun"}, {"who", "player"}, {"phase", "stunnable"}, {"cause", "bump"}}},
        {11.0, {{"ev", "catch"}, {"resident", 2}, {"target", "bot1"}}},
        {11.0, {{"ev", "stun"}, {"who", "bot1"}, {"phase", "begin"}, {"cause", "catch"}}},
        {20.0, End(kOrder, kScores)},
        {21.0, {{"ev", "board"}, {"who", "player"}, {"paid", 5}}},  // after the end: not counted
        {30.0, {{"ev", "round_start"}, {"scene", 4}}},             // a second round: ignored
        {31.0, End({"player", "bot1", "bot2", "bot3", "bot4"}, {9, 8, 7, 6, 5})},
    });
    // The second round in the stream has scene 4 and its own ranking, so a tally that went on
    // after the first `round_end` would show here.
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.scene, 3);
    // Results are indexed by slot, not by rank: slot 0 is the player and slots 1 to 4 are bot1 to
    // bot4. bot2 heads kOrder, so ranks[2] is 1 and scores[2] is 30.
    const int ranks[] = {2, 3, 1, 5, 4}, scores[] = {25, 10, 30, 0, 7};
    // Rings count paid visits, not the pay: bot3's ring worth 2 adds 1. The player has four board
    // events but only the one at 3.0 counts, as two lie outside the round and one paid 0. bot1's
    // catch shows up twice, as a stun and as caught.
    const int rings[] = {1, 0, 0, 1, 0}, stuns[] = {1, 1, 0, 0, 0}, caught[] = {0, 1, 0, 0, 0};
    for (int s = 0; s < RoundTally::PRANKSTERS; ++s) {
        SCOPED_TRACE(s);
        const RoundTally::Line& l = r.lines[static_cast<std::size_t>(s)];
        EXPECT_EQ(l.rank, ranks[s]);
        EXPECT_EQ(l.score, scores[s]);
        EXPECT_EQ(l.rings, rings[s]);
        EXPECT_EQ(l.stuns, stuns[s]);
        EXPECT_EQ(l.caught, caught[s]);
    }
}

// With the end at 180 the late window opens at 150, which the cases at 149 and 151 straddle. A
// lead taken and given back counts although the leader at the end is the old one, and a first
// ranking inside the window only sets the leader.
TEST(RoundTallyTest, TheLeadChangesLateOnlyWhenSomeoneElseLeadsInTheLastThirtySeconds) {
    struct Case {
        const char* what;
        std::vector<Event> rankings;  // the round ends at 180
        bool late;
    };
    const Case cases[] = {
        {"one leader throughout", {{10, Ranking({"bot1"})}, {160, Ranking({"bot1"})}}, false},
        {"changed before the last 30 s", {{10, Ranking({"bot1"})}, {149, Ranking({"player"})}}, false},
        {"changed in the last 30 s", {{10, Ranking({"bot1"})}, {151, Ranking({"player"})}}, true},
        {"taken and given back late", {{10, Ranking({"bot1"})}, {160, Ranking({"bot2"})}, {170, Ranking({"bot1"})}}, true},
        {"first ranked late, then changed", {{155, Ranking({"bot1"})}, {170, Ranking({"bot2"})}}, true},
        {"first ranked late, never changed", {{155, Ranking({"bot1"})}, {170, Ranking({"bot1"})}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Event> events = {{0, {{"ev", "round_start"}, {"scene", 2}}}};
        events.insert(events.end(), c.rankings.begin(), c.rankings.end());
        // kOrder puts bot2 first while some cases expecting false end with bot1 leading, so the
        // order in `round_end` itself must not count as a change of leader.
        events.push_back({180, End(kOrder, kScores)});
        EXPECT_EQ(Tally(events).leaderChangedLate, c.late);
    }
}

TEST(RoundTallyTest, AResultTravelsAsOneLineAndABrokenLineIsRefused) {
    RoundTally::Result r;
    r.scene = 4;
    r.ended = true;
    r.leaderChangedLate = true;
    // The numbers differ between slots, so swapped slots would show: slot 2 gets 3, 20, 2, 4, 3.
    for (int s = 0; s < RoundTally::PRANKSTERS; ++s) r.lines[static_cast<std::size_t>(s)] = {s + 1, 10 * s, s, 2 * s, 3};
    const std::string line = RoundTally::Write(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    RoundTally::Result back;
    ASSERT_TRUE(RoundTally::Read(line, back));
    // Writing the result again compares all that travels in the line at once.
    EXPECT_EQ(RoundTally::Write(back), line);

    // In turn: nothing, plain text, an array instead of an object, missing keys, one prankster
    // instead of five, five pranksters with one number each, and a scene that is not a number.
    for (const char* bad : {"", "error round 3 did not end", "[1,2]", "{\"scene\":1}",
                            "{\"scene\":1,\"ended\":true,\"late\":false,\"lines\":[[1,2,3,4,5]]}",
                            "{\"scene\":1,\"ended\":true,\"late\":false,\"lines\":[[1],[1],[1],[1],[1]]}",
                            "{\"scene\":\"x\",\"ended\":true,\"late\":false,\"lines\":[]}"}) {
        SCOPED_TRACE(bad);
        RoundTally::Result out;
        EXPECT_FALSE(RoundTally::Read(bad, out));
    }
}

}  // namespace
