/*
 * Checks how QuadGeometry merges flat draws to save draw calls without changing what covers what.
 * Build turns a list of squares into geometry, starting each with DrawFor and then adding its
 * quad, and Order turns the merged result back into text such as "[02][1]". A draw may move
 * forward to an earlier one with the same texture and clip rectangle, provided it overlaps nothing
 * it passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderCommands.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// A square of side 10 at (x, y) drawn with texture `tex` (0: white, else one of two textures).
struct Square {
    float x, y;
    int tex;
};

// The array is static, so equal numbers give the same texture object on each call, which is what
// lets draws match. n must be 0 to 2.
std::shared_ptr<Texture2D> TextureOf(int n) {
    static const std::shared_ptr<Texture2D> textures[] = {nullptr, std::make_shared<Texture2D>(2, 2),
                                                          std::make_shared<Texture2D>(2, 2)};
    return textures[n];
}

QuadGeometry Build(const std::vector<Square>& squares) {
    QuadGeometry q;
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const Square& s = squares[i];
        q.DrawFor(TextureOf(s.tex), false, Rect());
        const Vector3 corners[4] = {{s.x, s.y, 0}, {s.x + 10, s.y, 0}, {s.x + 10, s.y + 10, 0}, {s.x, s.y + 10, 0}};
        // The colour's red channel tells the squares apart.
        q.AddQuad(corners, uvs, Color32(static_cast<std::uint8_t>(i), 0, 0, 255));
    }
    return q;
}

// The squares in drawing order, by their index, and the texture of each draw.
std::string Order(const QuadGeometry& q) {
    std::string out;
    for (const QuadDraw& d : q.draws) {
        out += "[";
        // Each quad takes six indices, and its first one is enough to find a vertex with the
        // square's number.
        for (std::uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; i += 6) {
            out += std::to_string(q.vertices[q.indices[i]].color.r);
        }
        out += "]";
    }
    return out;
}

TEST(QuadGeometryTest, MergeFlatDrawsJoinsOnlyDrawsThatNothingInBetweenCovers) {
    struct Case {
        const char* what;
        std::vector<Square> squares;
        const char* order;
    };
    // In "joins after the last draw it covers", square 2 (x 52 to 62) overlaps square 1 (x 50 to
    // 60), so it cannot pass it to reach square 0. Square 3 overlaps nothing and joins 1. Square 4
    // is clear of the rest and goes all the way to 0, although draw [2] has its texture too.
    const Case cases[] = {
        {"one draw stays", {{0, 0, 1}}, "[0]"},
        {"apart: same textures join", {{0, 0, 1}, {0, 0, 2}, {50, 0, 1}, {50, 0, 2}}, "[02][13]"},
        {"a label over each plate keeps its place",
         {{0, 0, 1}, {2, 2, 2}, {50, 0, 1}, {52, 2, 2}, {100, 0, 1}, {102, 2, 2}},
         "[024][135]"},
        {"an overlap in between holds it back", {{0, 0, 1}, {5, 5, 2}, {8, 8, 1}}, "[0][1][2]"},
        {"touching edges do not overlap", {{0, 0, 1}, {10, 0, 2}, {20, 0, 1}}, "[02][1]"},
        {"joins after the last draw it covers", {{0, 0, 1}, {50, 0, 2}, {52, 0, 1}, {100, 100, 2}, {0, 50, 1}},
         "[04][13][2]"},
        {"white and textured are different", {{0, 0, 0}, {50, 0, 1}, {100, 0, 0}}, "[02][1]"},
    };
    for (const Case& c : cases) {
        QuadGeometry q = Build(c.squares);
        // Merging may reorder indices but must neither lose nor add one.
        const std::size_t indexCount = q.indices.size();
        q.MergeFlatDraws();
        EXPECT_EQ(Order(q), c.order) << c.what;
        EXPECT_EQ(q.indices.size(), indexCount) << c.what;
    }
}

TEST(QuadGeometryTest, MergeFlatDrawsKeepsClipRectsApart) {
    QuadGeometry q;
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector3 a[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector3 b[4] = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    // Both quads are untextured and lie apart, so the differing clip rectangles are the one thing
    // that keeps them in two draws.
    q.DrawFor(nullptr, true, Rect(0, 0, 2, 2));
    q.AddQuad(a, uvs, Color32(0, 0, 0, 255));
    q.DrawFor(nullptr, true, Rect(4, 0, 2, 2));
    q.AddQuad(b, uvs, Color32(1, 0, 0, 255));
    q.MergeFlatDraws();
    EXPECT_EQ(q.draws.size(), 2u);
}

}  // namespace
