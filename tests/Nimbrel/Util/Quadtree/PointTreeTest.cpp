/*
 * Tests a quadtree that stores items by position and answers nearest-item queries within a single
 * leaf. LeafPath works out independently which leaf a point belongs to, and Leaf follows such a
 * path through the real tree, so placement and search can be compared with an outside reference.
 * The tests cover shared borders, a brute-force comparison, depth limits, cleared trees and items
 * that are scene objects. Errors are checked through the captured log.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Nimbrel/Util/Quadtree/PointTree.h"
#include "engine/core/Behaviour.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector2;
using Velmora::Util::Quadtree::PointNode;
using Velmora::Util::Quadtree::PointTree;

// Which leaf of a tree over [min, max] a point falls in, as the child
// indices from the root down (first child in the order LB, RB, LT, RT that
// holds it, borders included); empty outside. Written from the cell
// arithmetic, not from the tree.
std::vector<int> LeafPath(Vector2 center, Vector2 size, int depth, Vector2 p) {
    // An empty path stands for the root itself, which is the result at depth 1.
    std::vector<int> path;
    // Both borders count as inside, so neighbouring cells overlap along their common edge and the
    // order of testing decides.
    auto inside = [](Vector2 c, Vector2 s, Vector2 q) {
        const Vector2 lo = c - s / 2.0f, hi = c + s / 2.0f;
        return lo.x <= q.x && q.x <= hi.x && lo.y <= q.y && q.y <= hi.y;
    };
    // -1 marks a point that no cell holds and keeps it distinct from the empty path of a one-level
    // tree.
    if (!inside(center, size, p)) return {-1};
    // The root counts as depth 1, so the path has depth - 1 steps.
    for (int d = 1; d < depth; ++d) {
        const float w = size.x, h = size.y;
        // Child centres lie a quarter of the size from the parent's centre. For a 4 x 4 root at
        // the origin they are at ±1, and the first child covers [-2, 0] on both axes.
        const Vector2 offsets[4] = {{-w / 4.0f, -h / 4.0f}, {w / 4.0f, -h / 4.0f}, {-w / 4.0f, h / 4.0f},
                                    {w / 4.0f, h / 4.0f}};
        size = Vector2(w / 2.0f, h / 2.0f);
        int chosen = -1;
        // Stops at the first match, which gives border points to the lower index. At depth 3, (0,
        // -1.5) lies in LB and RB and goes to LB; there x = 0 is the right edge, so the path is
        // {0, 1}.
        for (int i = 0; i < 4 && chosen < 0; ++i) {
            if (inside(center + offsets[i], size, p)) chosen = i;
        }
        if (chosen < 0) return {-1};
        center = center + offsets[chosen];
        path.push_back(chosen);
    }
    return path;
}

// The leaf a path leads to.
template <class T>
const PointNode<T>& Leaf(const PointTree<T>& tree, const std::vector<int>& path) {
    const PointNode<T>* node = &tree.Root();
    // The path must come from a point inside the tree: a -1 would turn into a huge index here.
    for (int i : path) node = &node->ChildNodes()[static_cast<std::size_t>(i)];
    return *node;
}

class PointTreeTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
};

TEST_F(PointTreeTest, BordersBelongToTheFirstChildInOrder) {
    // Root [-2, 2]²; at depth 3 the left-bottom child of the left-bottom cell is [-2, -1]².
    struct Case {
        Vector2 pos;
        std::vector<int> path;
        const char* what;
    };
    const Case cases[] = {
        {{-1.5f, -1.5f}, {0, 0}, "inside LB/LB"},
        {{1.5f, -1.5f}, {1, 1}, "inside RB/RB"},
        {{-1.5f, 1.5f}, {2, 2}, "inside LT/LT"},
        {{1.5f, 1.5f}, {3, 3}, "inside RT/RT"},
        {{0.0f, -1.5f}, {0, 1}, "vertical border LB|RB: left bottom"},
        {{0.0f, 1.5f}, {2, 3}, "vertical border LT|RT: left top"},
        {{-1.5f, 0.0f}, {0, 2}, "horizontal border LB|LT: left bottom"},
        {{1.5f, 0.0f}, {1, 3}, "horizontal border RB|RT: right bottom"},
        {{0.0f, 0.0f}, {0, 3}, "the centre: left bottom"},
        {{-1.0f, -1.0f}, {0, 0}, "inner centre: its left bottom"},
        {{2.0f, 2.0f}, {3, 3}, "outer corner included"},
        {{-2.0f, -2.0f}, {0, 0}, "outer corner included"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree for each row, so the leaf must hold exactly the one item just added.
        PointTree<int> tree({0, 0}, {4, 4}, 3);
        tree.Add(7, c.pos);
        // Compares the hand-written path with LeafPath first; a mismatch here points to the table
        // or the helper, not to the tree.
        ASSERT_EQ(LeafPath({0, 0}, {4, 4}, 3, c.pos), c.path) << "the oracle agrees";
        ASSERT_EQ(Leaf(tree, c.path).Items().size(), 1u);
        EXPECT_EQ(tree.Root().LeafAt(c.pos), &Leaf(tree, c.path));
        int found = 0;
        EXPECT_TRUE(tree.TryGetNearby(c.pos, found));
        EXPECT_EQ(found, 7);
    }
    EXPECT_TRUE(log.lines().empty());

    PointTree<int> tree({0, 0}, {4, 4}, 3);
    // Just outside the right border. The message prints two decimals, so the position appears as
    // 2.00 although the point is refused.
    tree.Add(1, {2.001f, 0.0f});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Error);
    EXPECT_EQ(log.lines()[0].text, "[Velmora.Util.Quadtree.Node.Add] 정보를 추가하지 못했습니다. pos: (2.00, 0.00)");
    EXPECT_EQ(tree.Root().LeafAt({2.001f, 0.0f}), nullptr);
    int found = -1;
    EXPECT_FALSE(tree.TryGetNearby({2.001f, 0.0f}, found));
    EXPECT_EQ(found, 0) << "the default value";
}

// Compares the tree with a linear search over the points of the query's leaf. The 64 leaves
// measure 25 x 15 and hold about 156 points each on average.
TEST_F(PointTreeTest, NearestWithinTheLeafMatchesABruteForceSearchOfThatLeaf) {
    const Vector2 center(10, -20), size(200, 120);
    const int depth = 4;
    PointTree<int> tree(center, size, depth);
    // A fixed seed makes runs repeatable, although the distributions may produce other numbers
    // with another standard library.
    std::mt19937 rng(1234);
    // A coarse grid, so that many points share places and distances tie.
    std::uniform_int_distribution<int> gx(-100, 100), gy(-60, 60);
    std::vector<Vector2> points;
    std::vector<std::vector<int>> leaves;
    for (int i = 0; i < 10000; ++i) {
        points.emplace_back(center.x + float(gx(rng)), center.y + float(gy(rng)));
        leaves.push_back(LeafPath(center, size, depth, points.back()));
        tree.Add(i, points.back());
    }
    std::uniform_real_distribution<float> qx(-101, 101), qy(-61, 61);
    int answered = 0;
    for (int q = 0; q < 2000; ++q) {
        // Even rounds take positions between the grid points, reaching up to 1 beyond the edges.
        // Odd rounds land on the grid, where exact hits, ties and cell borders occur.
        const Vector2 p = q % 2 == 0 ? Vector2(center.x + qx(rng), center.y + qy(rng))
                                     : Vector2(center.x + float(gx(rng)), center.y + float(gy(rng)));
        const std::vector<int> leaf = LeafPath(center, size, depth, p);
        int expected = -1;
        float best = 0;
        for (int i = 0; i < int(points.size()); ++i) {
            // Skips points in other leaves even if they are closer. For a query outside the tree
            // no point matches, so the tree has to report failure.
            if (leaves[std::size_t(i)] != leaf) continue;
            const float d = (points[std::size_t(i)] - p).sqrMagnitude();
            // The strict comparison keeps the earliest of equally distant points, so the tree must
            // also prefer the item added first.
            if (expected < 0 || d < best) {
                expected = i;
                best = d;
            }
        }
        int found = -1;
        const bool ok = tree.TryGetNearby(p, found);
        ASSERT_EQ(ok, expected >= 0) << p.ToString();
        if (ok) {
            ASSERT_EQ(found, expected) << p.ToString();
            ++answered;
        }
    }
    // Makes sure that the loop compared mostly real answers and did not pass on misses alone.
    EXPECT_GT(answered, 1500);
}

// The search does not cross into neighbouring cells, so the result can be farther away than the
// true nearest item.
TEST_F(PointTreeTest, OnlyTheQueryPointsLeafIsSearched) {
    PointTree<int> tree({0, 0}, {4, 4}, 2);
    // Only 0.2 from the query point below, but on the other side of the vertical border.
    tree.Add(1, {0.1f, -0.1f});  // right bottom, right next to the centre
    int found = 0;
    EXPECT_FALSE(tree.TryGetNearby({-0.1f, -0.1f}, found)) << "the left-bottom leaf is empty";
    tree.Add(2, {-1.9f, -1.9f});
    EXPECT_TRUE(tree.TryGetNearby({-0.1f, -0.1f}, found));
    EXPECT_EQ(found, 2) << "the far item of its own leaf, not the near one next door";

    PointTree<int> flat({0, 0}, {4, 4}, 1);
    flat.Add(1, {1.9f, 1.9f});
    flat.Add(2, {-1.9f, -1.9f});
    EXPECT_TRUE(flat.TryGetNearby({-1, -1}, found));
    EXPECT_EQ(found, 2) << "depth 1: the root holds everything";
}

TEST_F(PointTreeTest, DepthBelowOneIsOneAndAnUnbuildableDepthIsRefused) {
    // Zero and negative depths, down to the smallest int, are raised to one without an error. The
    // root is then the only leaf, so a query at (-1, -1) finds the item at (1, 1).
    for (int depth : {0, -3, INT_MIN}) {
        PointTree<int> tree({0, 0}, {4, 4}, depth);
        EXPECT_TRUE(tree.Root().IsLastDepth()) << depth;
        tree.Add(1, {1, 1});
        int found = 0;
        EXPECT_TRUE(tree.TryGetNearby({-1, -1}, found));
    }
    EXPECT_TRUE(log.lines().empty());

    // Each level has four times the cells of the one above, so depth d has (4^d - 1) / 3 cells in
    // total. For the limit of 11 that is 4194303 / 3 = 1398101.
    EXPECT_EQ(PointTree<int>::CellCount(PointTree<int>::MAX_DEPTH_LIMIT), 1398101u);
    // One level more would need 5592405 cells. The tree is refused with an error and remains
    // usable in the cleared state, as the checks at the end show.
    PointTree<int> deep({0, 0}, {4, 4}, PointTree<int>::MAX_DEPTH_LIMIT + 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Error);
    EXPECT_TRUE(log.Contains("[Velmora.Util.Quadtree.PointTree]"));
    EXPECT_TRUE(log.Contains("depthLimit: 12 (cells: 5592405"));
    // Here the cell count no longer fits in 64 bits, so the message gives a bound instead of a
    // wrapped number.
    PointTree<int> huge({0, 0}, {4, 4}, INT_MAX);
    EXPECT_TRUE(log.Contains("more than 2^64"));
    int found = 0;
    EXPECT_FALSE(deep.TryGetNearby({0, 0}, found));
    EXPECT_TRUE(deep.Root().IsCleared());
}

TEST_F(PointTreeTest, AClearedTreeStoresNothingAndFindsNothing) {
    // Depth 1 clears a root that holds items itself, depth 3 one that has children.
    for (int depth : {1, 3}) {
        SCOPED_TRACE(depth);
        // Without this, the error from the first round would satisfy the check in the second.
        log.Clear();
        PointTree<int> tree({0, 0}, {4, 4}, depth);
        tree.Add(1, {1, 1});
        tree.Clear();
        EXPECT_TRUE(tree.Root().IsCleared());
        EXPECT_TRUE(tree.Root().ChildNodes().empty());
        // The point lies within the old bounds, yet a cleared tree refuses it with the same error
        // as a point outside.
        tree.Add(2, {1, 1});
        EXPECT_TRUE(log.Contains("[Velmora.Util.Quadtree.Node.Add] 정보를 추가하지 못했습니다. pos: (1.00, 1.00)"));
        int found = 0;
        EXPECT_FALSE(tree.TryGetNearby({1, 1}, found));
        // Removing from and clearing an already cleared tree must do no harm.
        tree.Remove(1);
        tree.Clear();
    }
}

// Component without data; two instances differ only in identity, which is what the tree compares.
class Marker : public engine::Behaviour {
    ENGINE_CLASS(Marker, engine::Behaviour)
};

class PointTreeObjectTest : public testing_support::TestWorld {};

TEST_F(PointTreeObjectTest, ObjectsAreItemsByIdentity) {
    PointTree<Marker> tree({0, 0}, {4, 4}, 2);
    Marker* a = Make("A")->AddComponent<Marker>();
    Marker* b = Make("B")->AddComponent<Marker>();
    tree.Add(a, {1, 1});
    tree.Add(b, {1.5f, 1.5f});
    EXPECT_EQ(tree.Root().ChildNodes()[3].Items().size(), 2u) << "two objects, two entries";
    // Within one leaf an object has one entry, so adding it again moves it. From (1.8, 1.8) it is
    // now 0.14 away and b 0.42; at its old place (1, 1) it would lose to b.
    tree.Add(a, {1.9f, 1.9f});
    EXPECT_EQ(tree.Root().ChildNodes()[3].Items().size(), 2u) << "the same object again replaces its entry";
    engine::Ref<Marker> found;
    EXPECT_TRUE(tree.TryGetNearby({1.8f, 1.8f}, found));
    EXPECT_EQ(found.get(), a) << "at its new place";

    // Add looks for an existing entry only in the target leaf, so the one at (1.9, 1.9) remains.
    tree.Add(a, {-1, -1});  // a second entry in another leaf
    EXPECT_TRUE(tree.TryGetNearby({-1, -1}, found));
    EXPECT_EQ(found.get(), a);
    // Removal reaches both leaves: the left-bottom one is empty afterwards, and the query near
    // (1.9, 1.9) now finds b.
    tree.Remove(a);
    EXPECT_FALSE(tree.TryGetNearby({-1, -1}, found));
    EXPECT_TRUE(tree.TryGetNearby({1.8f, 1.8f}, found));
    EXPECT_EQ(found.get(), b);

    // A destroyed object is passed over; an empty reference is not stored.
    engine::Object::Destroy(b->gameObject());
    Tick();
    // The entry for b may still be stored, but its object is gone, so the search must not return
    // it.
    EXPECT_FALSE(tree.TryGetNearby({1.8f, 1.8f}, found));
    tree.Add(engine::Ref<Marker>(), {0, 0});
    EXPECT_TRUE(log().Contains("정보를 추가하지 못했습니다."));
}

}  // namespace
