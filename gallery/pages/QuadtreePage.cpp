// The point quadtree: its cells, its points, and the nearest item to a moving
// query point within the query's own leaf.

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "Nimbrel/Util/Quadtree/PointTree.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/PlotCanvas.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;
using gallery::PlotCanvas;
using Velmora::Util::Quadtree::PointTree;
namespace Theme = gallery::Theme;

using Tree = PointTree<int>;
using Node = Tree::Node;

constexpr float HALF = 50.0f;  // the tree covers [-50, 50]²
// The root counts as a level, so there are three splits: 2 * 2 * 2 = 8 leaves along a side, each
// 100 / 8 = 12.5 wide.
constexpr int DEPTH = 4;       // 8 × 8 leaves
constexpr int POINTS = 360;

const Color LEAF_LINE{0.239f, 0.259f, 0.310f, 1.0f};
const Color INNER_LINE{0.400f, 0.427f, 0.490f, 1.0f};
const Color LEAF_FILL{0.290f, 0.318f, 0.400f, 1.0f};
const Color POINT{0.500f, 0.525f, 0.580f, 1.0f};
const Color POINT_IN_LEAF{0.925f, 0.937f, 0.957f, 1.0f};
// The same colour as the #4CC3D2 tag in the text that Update writes; change both together, so that
// the line in the plot still matches its label.
const Color GLOBAL{0.298f, 0.765f, 0.824f, 1.0f};

// Moves the query point over the tree, asks the tree for the nearest item and draws it all.
class QuadtreeView : public Behaviour {
    ENGINE_CLASS(QuadtreeView, Behaviour)
public:
    // Update checks only plot; the four labels are used unchecked and have to be set before the
    // first Update.
    Ref<PlotCanvas> plot;
    Ref<TextLabel> query;
    Ref<TextLabel> leaf;
    Ref<TextLabel> nearest;
    Ref<TextLabel> global;

    // The number stored in the tree is the point's index in points_, and Update uses it to look
    // the point up. Call this once: a second call would add numbers from 0 again while points_
    // kept growing, so the two would no longer agree.
    void Fill() {
        // A fixed seed, so the same build shows the same points on each run.
        std::mt19937 rng(19);
        std::uniform_real_distribution<float> any(-HALF, HALF);
        std::normal_distribution<float> spread(0.0f, 7.0f);
        const Vector2 clusters[] = {{-22, 18}, {25, -20}, {10, 30}};
        for (int i = 0; i < POINTS; ++i) {
            // A third of the points, 120, are spread evenly. Those with i % 3 == 1 all go to the
            // first cluster, and the rest take the clusters in turn: i = 5 gives (5 / 3) % 3 = 1,
            // the cluster at (25, -20). The clusters get 160, 40 and 40 points, so some leaves are
            // crowded and others nearly empty.
            Vector2 p = i % 3 == 0 ? Vector2(any(rng), any(rng))
                                   : clusters[i % 3 == 1 ? 0 : (i / 3) % 3] + Vector2(spread(rng), spread(rng));
            // The normal distribution has no bounds, and the cluster at y = 30 is only 20 from the
            // edge. Clamping puts stray points on the border instead of outside the tree's area.
            p.x = std::fmax(-HALF, std::fmin(HALF, p.x));
            p.y = std::fmax(-HALF, std::fmin(HALF, p.y));
            points_.push_back(p);
            tree_.Add(i, p);
        }
    }

    void Update() override {
        if (!plot) return;
        const float t = Time::time();
        // The swings of 42 and 40 stay inside the tree's 50. The two speeds differ, so the point
        // wanders over many cells instead of going back and forth on one line.
        const Vector2 q(42.0f * std::sin(t * 0.37f + 0.6f), 40.0f * std::sin(t * 0.53f + 2.1f));
        // Stays -1 when the leaf is empty, which can't equal a valid index; the comparisons with
        // best below rely on that.
        int found = -1;
        const bool ok = tree_.TryGetNearby(q, found);
        // Points into the tree, which Update doesn't change, so it holds for the rest of this
        // call. It is null when no leaf covers the query.
        const Node* cell = tree_.Root().LeafAt(q);

        // The nearest of all points, which the tree does not answer: it only looks in the query's leaf.
        int best = -1;
        float bestDistance = 0.0f;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const float d = (points_[i] - q).sqrMagnitude();
            // Squared distances give the same order without a root for each point. The first point
            // is taken whatever its distance, and on a tie the lower index stays.
            if (best < 0 || d < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }

        // The plot is built anew each frame, and what is added later lies on top: fill, cells,
        // points, connecting lines, and the query point last.
        plot->Clear();
        if (cell != nullptr) {
            const Vector2 half(cell->Size().x / 2.0f, cell->Size().y / 2.0f);
            plot->AddFill(cell->Center() - half, cell->Center() + half, LEAF_FILL);
        }
        DrawCells(tree_.Root());
        for (std::size_t i = 0; i < points_.size(); ++i) plot->AddDot(points_[i], 5.0f, POINT);
        if (cell != nullptr) {
            // Draws the leaf's points a second time, larger and lighter, over the plain dots from
            // the loop above.
            for (const Node::Data& d : cell->Items()) plot->AddDot(d.Pos, 7.0f, POINT_IN_LEAF);
        }
        // When the leaf already holds the nearest point of all, the accent line alone is enough.
        if (best >= 0 && best != found) {
            plot->AddLine(q, points_[std::size_t(best)], 1.5f, GLOBAL);
            plot->AddDot(points_[std::size_t(best)], 11.0f, GLOBAL);
            // A smaller dot in the plain point colour on top of the larger one leaves a ring,
            // which sets this point apart from the filled accent dot.
            plot->AddDot(points_[std::size_t(best)], 6.0f, POINT);
        }
        if (ok) {
            plot->AddLine(q, points_[std::size_t(found)], 2.5f, Theme::ACCENT);
            plot->AddDot(points_[std::size_t(found)], 13.0f, Theme::ACCENT);
        }
        plot->AddDot(q, 12.0f, Theme::TEXT);
        plot->AddDot(q, 7.0f, Theme::SWATCHES[0]);

        char line[128];
        std::snprintf(line, sizeof line, "query (%.1f, %.1f)", q.x, q.y);
        query->SetText(line);
        if (cell != nullptr) {
            std::snprintf(line, sizeof line, "its leaf: centre (%.1f, %.1f), %d items", cell->Center().x,
                          cell->Center().y, static_cast<int>(cell->Items().size()));
        } else {
            std::snprintf(line, sizeof line, "outside the tree");
        }
        leaf->SetText(line);
        if (ok) {
            std::snprintf(line, sizeof line, "<color=#FF9933>nearest in the leaf: #%d, %.1f away</color>", found,
                          (points_[std::size_t(found)] - q).magnitude());
        } else {
            std::snprintf(line, sizeof line, "<color=#FF9933>nearest in the leaf: none (empty leaf)</color>");
        }
        nearest->SetText(line);
        if (best >= 0 && best != found) {
            // bestDistance is still squared, so the root is taken here, for the one value that is
            // shown.
            std::snprintf(line, sizeof line, "<color=#4CC3D2>nearest of all: #%d, %.1f (another leaf)</color>",
                          best, std::sqrt(bestDistance));
        } else {
            std::snprintf(line, sizeof line, "<color=#4CC3D2>nearest of all: the same</color>");
        }
        global->SetText(line);
    }

private:
    void DrawCells(const Node& node) {
        const Vector2 half(node.Size().x / 2.0f, node.Size().y / 2.0f);
        const bool isLeaf = node.ChildNodes().empty();
        // Children first, so that a parent's thicker border covers the thin lines of its leaves.
        // The recursion ends at nodes without children; four levels make 1 + 4 + 16 + 64 = 85
        // outlines a frame.
        for (const Node& child : node.ChildNodes()) DrawCells(child);
        // Leaves thin; the borders of the coarser cells over them, thicker.
        plot->AddOutline(node.Center() - half, node.Center() + half, isLeaf ? 1.0f : 2.0f,
                         isLeaf ? LEAF_LINE : INNER_LINE);
    }

    Tree tree_{Vector2(0, 0), Vector2(2 * HALF, 2 * HALF), DEPTH};
    std::vector<Vector2> points_;
};

void Build(PageBuilder& b) {
    b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50, Theme::BACKGROUND);
    RectTransform* content = b.Content();
    constexpr float SIDE = 420, PANEL_W = 300;

    Image* frame = PageBuilder::MakePanel("Tree", content, Box::TopLeft(16, 16, SIDE + 16, SIDE + 16), Theme::PANEL);
    // The inset of 8 on each side takes up the 16 added to the frame, so the plot is a square of
    // 420. Both axes then have the same scale, 4.2 units for each unit of the tree.
    RectTransform* area = PageBuilder::MakeRect("Plot", frame->rectTransform(), Box::Fill(8));
    auto* plot = area->gameObject()->AddComponent<PlotCanvas>();
    plot->SetRaycastTarget(false);
    // The same bounds as the tree, so points and cells can be drawn with their tree coordinates as
    // they are.
    plot->SetDataRect({-HALF, -HALF}, {HALF, HALF});

    Image* panel = PageBuilder::MakePanel("About", content, Box::TopLeft(SIDE + 44, 16, PANEL_W, 232), Theme::PANEL);
    RectTransform* rect = panel->rectTransform();
    PageBuilder::MakeLabel(rect, Box::TopLeft(14, 10, PANEL_W - 28, 22), "PointTree<int>", 15, Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    char about[96];
    // The two escaped bytes are the multiplication sign in UTF-8. The space after them matters: a
    // hex digit there would be read as part of the escape.
    std::snprintf(about, sizeof about, "depth %d: %d \xC3\x97 %d leaves, %d points", DEPTH, 1 << (DEPTH - 1),
                  1 << (DEPTH - 1), POINTS);
    PageBuilder::MakeLabel(rect, Box::TopLeft(14, 36, PANEL_W - 28, 20), about, 13, Theme::TEXT_DIM);
    PageBuilder::MakeLabel(rect, Box::TopLeft(14, 56, PANEL_W - 28, 20), "TryGetNearby looks in one leaf only", 13,
                           Theme::TEXT_DIM);

    auto* view = b.Host()->gameObject()->AddComponent<QuadtreeView>();
    view->plot = plot;
    view->query = PageBuilder::MakeLabel(rect, Box::TopLeft(14, 96, PANEL_W - 28, 20), "", 12, Theme::TEXT);
    view->leaf = PageBuilder::MakeLabel(rect, Box::TopLeft(14, 118, PANEL_W - 28, 20), "", 12, Theme::TEXT);
    view->nearest = PageBuilder::MakeLabel(rect, Box::TopLeft(14, 150, PANEL_W - 28, 20), "", 12, Theme::TEXT);
    view->global = PageBuilder::MakeLabel(rect, Box::TopLeft(14, 172, PANEL_W - 28, 20), "", 12, Theme::TEXT);
    PageBuilder::MakeLabel(rect, Box::TopLeft(14, 204, PANEL_W - 28, 20),
                           "on a border: the first of LB, RB, LT, RT", 11, Theme::TEXT_DIM);
    view->Fill();
}

}  // namespace

GALLERY_PAGE("quadtree", "Point quadtree",
             "PointTree: a fixed-depth quadtree; the nearest item is looked for in the query point's own leaf.",
             Build)
