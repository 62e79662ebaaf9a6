/*
 * Sums round results into shares and paints them as two bar panels in an RGBA buffer, which goes
 * to the PNG encoder. Write fills the per-band and per-place shares first, because a panel's axis
 * depends on its tallest bar; AxisFor then picks the scale and Bars draws with it. All drawing
 * comes down to Canvas::Fill, which clips to the picture, so the layout code needs no bounds
 * checks. Later fills overwrite earlier ones, so the order of the calls is the order of the
 * layers.
 */
#include "app/TournamentChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/PngCodec.h"

using engine::PngCodec;

namespace ringaway_app {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};
const Rgb kPaper{250, 248, 242};
const Rgb kInk{40, 40, 52};
const Rgb kGrid{214, 212, 204};
const Rgb kPlayer{242, 110, 40};
const Rgb kBots{60, 132, 210};

// 3 x 5 glyphs, one row a string, '#' lit.
struct Glyph {
    char c;
    const char* rows[5];
};
// Only what the chart writes has a glyph: lower case and J, Q, V, X and Z are absent, and Text
// leaves a gap for them. A new title or label may need new entries here.
const Glyph kFont[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'%', {"#.#", "..#", ".#.", "#..", "#.#"}},
    {'-', {"...", "...", "###", "...", "..."}}, {'.', {"...", "...", "...", "...", ".#."}},
};

class Canvas {
public:
    // The width is widened to size_t before multiplying, so the byte count is not computed in int.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 255) { Fill(0, 0, w, h, kPaper); }

    // Top-left origin, y down.
    void Fill(int x, int y, int w, int h, Rgb c) {
        // Both loops are cut to the canvas, so a rectangle partly or wholly outside, or one of
        // zero or negative size, writes no pixel out of range.
        for (int j = std::max(0, y); j < std::min(h_, y + h); ++j) {
            for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) {
                std::uint8_t* p = &px_[(static_cast<std::size_t>(j) * w_ + i) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
    }
    // Text at (x, y) with glyph pixels of `scale`; returns its width.
    int Text(int x, int y, const std::string& text, int scale, Rgb c) {
        int pen = x;
        for (char ch : text) {
            // A character without a glyph draws nothing but still advances the pen below; that is
            // how spaces work.
            for (const Glyph& g : kFont) {
                if (g.c != ch) continue;
                for (int row = 0; row < 5; ++row) {
                    for (int col = 0; col < 3; ++col) {
                        if (g.rows[row][col] == '#') Fill(pen + col * scale, y + row * scale, scale, scale, c);
                    }
                }
            }
            // Three columns plus one empty one. TextWidth counts the same way, gap after the last
            // letter included, so "10%" at scale 2 is 24 wide. Change both together.
            pen += 4 * scale;
        }
        return pen - x;
    }
    static int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 4 * scale; }

    PngCodec::Image Image() const {
        PngCodec::Image image;
        image.width = w_;
        image.height = h_;
        image.rgba.resize(px_.size());
        // PNG images here are stored bottom-up.
        const std::size_t row = static_cast<std::size_t>(w_) * 4;
        // Row 0 of the canvas, the top one, lands in the last row of the image; without the flip
        // the chart would come out upside down.
        for (int j = 0; j < h_; ++j) {
            std::memcpy(&image.rgba[static_cast<std::size_t>(h_ - 1 - j) * row], &px_[static_cast<std::size_t>(j) * row], row);
        }
        return image;
    }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// The share axis: a round step in whole percent and how many steps reach past `highest`.
struct Axis {
    int step = 1;
    int steps = 1;
    double top() const { return step * steps / 100.0; }
};

// Takes the finest step that covers `highest` in at most five steps. For 0.37 the steps 1, 2 and 5
// would need 37, 19 and 8, so it is 10 with 4 steps and the axis ends at 40%. A highest of 0
// counts as 1%, which keeps the top above zero.
Axis AxisFor(double highest) {
    const double percent = std::max(highest * 100.0, 1.0);
    for (int step : {1, 2, 5, 10, 20, 25}) {
        // The small allowance absorbs rounding in summed shares: three times 0.1 adds up to
        // slightly over 0.3, which would otherwise take a fourth step of 10.
        const int steps = static_cast<int>(std::ceil(percent / step - 1e-9));
        if (steps <= 5) return {step, std::max(1, steps)};
    }
    return {25, 4};
}

// Bars of two series side by side over `labels`, shares from 0 to the axis's top.
void Bars(Canvas& c, int x, int y, int w, int h, const std::string& title, const std::vector<std::string>& labels,
          const std::vector<double>& player, const std::vector<double>& bots, const Axis& axisOf) {
    c.Text(x, y - 34, title, 4, kInk);
    const double top = axisOf.top();
    const int axis = 40;
    const int px = x + axis, pw = w - axis, ph = h - 30;
    for (int k = 0; k <= axisOf.steps; ++k) {
        // Multiplying before dividing keeps the lines evenly spaced in whole pixels: with a plot
        // height of 360 and 4 steps they lie 90 apart.
        const int gy = y + ph - ph * k / axisOf.steps;
        c.Fill(px, gy, pw, 1, kGrid);
        const std::string label = std::to_string(axisOf.step * k) + "%";
        c.Text(px - Canvas::TextWidth(label, 2) - 6, gy - 5, label, 2, kInk);
    }
    const int groups = static_cast<int>(labels.size());
    const int slot = pw / std::max(1, groups);
    // Two bars take four fifths of a slot and the rest is split around them. Five places in 280
    // pixels give slots of 56, bars of 22 and a margin of 6 on each side.
    const int bar = std::max(2, slot * 2 / 5);
    for (int g = 0; g < groups; ++g) {
        const int gx = px + g * slot + (slot - 2 * bar) / 2;
        // A share of 0.25 under a top of 0.4 is 225 of 360 pixels. The cap at 1 keeps a bar from
        // growing out of the plot into the title.
        auto height = [&](double v) { return top > 0 ? static_cast<int>(std::lround(ph * std::min(1.0, v / top))) : 0; };
        const int hp = height(player[static_cast<std::size_t>(g)]);
        const int hb = height(bots[static_cast<std::size_t>(g)]);
        c.Fill(gx, y + ph - hp, bar, hp, kPlayer);
        c.Fill(gx + bar, y + ph - hb, bar, hb, kBots);
        const std::string& label = labels[static_cast<std::size_t>(g)];
        // Labels shrink when slots get narrow: with 24 bands a slot is 21 wide, so "230" (24 at
        // scale 2) drops to scale 1.
        const int scale = Canvas::TextWidth(label, 2) <= slot - 2 ? 2 : 1;
        c.Text(px + g * slot + (slot - Canvas::TextWidth(label, scale)) / 2, y + ph + 8, label, scale, kInk);
    }
    // Drawn after the grid so that it covers the line at 0%.
    c.Fill(px, y + ph, pw, 2, kInk);
}

}  // namespace

bool TournamentChart::Write(const std::vector<RoundTally::Result>& results, const std::filesystem::path& file,
                            std::string& error) {
    Canvas c(WIDTH, HEIGHT);
    // At least 1, so an empty result list divides by one and gives a chart without bars.
    const double n = std::max<std::size_t>(1, results.size());
    // Scores in bands of 10 up to the highest.
    int best = 0;
    for (const RoundTally::Result& r : results) {
        for (const RoundTally::Line& l : r.lines) best = std::max(best, l.score);
    }
    // A best score of 47 gives 5 bands, labelled 0 to 40. From 240 on the count stays at 24 and
    // the last band collects everything from 230 up.
    const int bands = std::clamp(best / 10 + 1, 1, 24);
    std::vector<double> playerScores(bands), botScores(bands), playerRanks(5), botRanks(5);
    std::vector<std::string> scoreLabels, rankLabels = {"1ST", "2ND", "3RD", "4TH", "5TH"};
    for (int b = 0; b < bands; ++b) scoreLabels.push_back(std::to_string(b * 10));
    for (const RoundTally::Result& r : results) {
        for (std::size_t s = 0; s < r.lines.size(); ++s) {
            const RoundTally::Line& l = r.lines[s];
            const int band = std::min(bands - 1, std::max(0, l.score / 10));
            const double share = s == 0 ? 1.0 / n : 0.25 / n;
            (s == 0 ? playerScores : botScores)[static_cast<std::size_t>(band)] += share;
            // A rank outside 1 to 5 is left out of the places but its score has been counted
            // above.
            if (l.rank >= 1 && l.rank <= 5) (s == 0 ? playerRanks : botRanks)[static_cast<std::size_t>(l.rank - 1)] += share;
        }
    }
    // max_element is dereferenced, so no series may be empty; there is at least one band and there
    // are five places.
    auto topOf = [](const std::vector<double>& a, const std::vector<double>& b) {
        return AxisFor(std::max(*std::max_element(a.begin(), a.end()), *std::max_element(b.begin(), b.end())));
    };
    c.Text(24, 18, "RINGAWAY TOURNAMENT " + std::to_string(results.size()) + " ROUNDS", 4, kInk);
    c.Fill(WIDTH - 300, 22, 16, 16, kPlayer);
    c.Text(WIDTH - 278, 22, "PLAYER", 3, kInk);
    c.Fill(WIDTH - 160, 22, 16, 16, kBots);
    c.Text(WIDTH - 138, 22, "BOTS", 3, kInk);
    Bars(c, 24, 110, 560, 390, "SCORES", scoreLabels, playerScores, botScores, topOf(playerScores, botScores));
    Bars(c, 620, 110, 320, 390, "PLACES", rankLabels, playerRanks, botRanks, topOf(playerRanks, botRanks));
    std::string why;
    if (!PngCodec::EncodeFile(c.Image(), file, why)) {
        error = "cannot write the chart " + file.string() + ": " + why;
        return false;
    }
    return true;
}

}  // namespace ringaway_app
