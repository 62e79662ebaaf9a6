// The 21 easing curves of EaseUtil, one chart each: the curve drawn from its
// samples over the unit square, and a dot that runs along it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Nimbrel/Util/Animation/EaseType.h"
#include "Nimbrel/Util/Animation/EaseUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/CurvePlot.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::CurvePlot;
using gallery::PageBuilder;
using Velmora::Util::EaseType;
using Velmora::Util::EaseUtil;

constexpr int COLUMNS = 7;
constexpr int ROWS = 3;
constexpr float MARGIN = 14.0f;
constexpr float GAP = 8.0f;
constexpr float LABEL_HEIGHT = 26.0f;
// Room kept above and below the unit square, in squares: Elastic and Back overshoot.
constexpr float OVERSHOOT = 0.42f;
constexpr int SAMPLES = 121;
// One run of t from 0 to 1, then a rest at 1.
constexpr float RUN = 2.0f;
constexpr float REST = 0.6f;

// Moves each chart's dot to (t, curve(t)) and shows the value.
class EasingDots : public Behaviour {
    ENGINE_CLASS(EasingDots, Behaviour)
public:
    struct Chart {
        EaseType type;
        Ref<CurvePlot> plot;
        Ref<RectTransform> dot;
        Ref<TextLabel> value;
    };
    std::vector<Chart> charts;

    void Update() override {
        clock_ = std::fmod(clock_ + Time::deltaTime(), RUN + REST);
        const float t = std::min(clock_ / RUN, 1.0f);
        for (const Chart& c : charts) {
            if (!c.plot || !c.dot) continue;
            const float v = EaseUtil::Interpolate(c.type, t);
            c.dot->SetAnchoredPosition(c.plot->PointAt(t, v));
            if (c.value) {
                char text[16];
                std::snprintf(text, sizeof text, "%.2f", v);
                c.value->SetText(text);
            }
        }
    }

private:
    float clock_ = 0.0f;
};

// Curves of one family (In and Out) share a colour.
Color FamilyColor(int index) {
    if (index == 0) return gallery::Theme::TEXT;
    return gallery::Theme::SWATCHES[((index + 1) / 2 - 1) % gallery::Theme::SWATCH_COUNT];
}

void Build(PageBuilder& b) {
    PageBuilder::MakePanel("Backdrop", b.Content(), Box::Fill(), gallery::Theme::BACKGROUND);
    auto* dots = b.Host()->gameObject()->AddComponent<EasingDots>();

    // The charts are laid out at the content's reference size and scaled to
    // the content; the square is as large as the cell allows.
    const Vector2 area(gallery::Theme::REFERENCE_WIDTH - gallery::Theme::SIDEBAR_WIDTH,
                       gallery::Theme::REFERENCE_HEIGHT - gallery::Theme::HEADER_HEIGHT);
    RectTransform* content = b.ScaledContent(area);
    const float cellW = (area.x - 2 * MARGIN - (COLUMNS - 1) * GAP) / COLUMNS;
    const float cellH = (area.y - 2 * MARGIN - (ROWS - 1) * GAP) / ROWS;
    const float side = std::min(cellW - 22.0f, (cellH - LABEL_HEIGHT - 8.0f) / (1.0f + 2.0f * OVERSHOOT));

    for (int i = 0; i < static_cast<int>(EaseUtil::Count); ++i) {
        const auto type = static_cast<EaseType>(i);
        const float x = MARGIN + static_cast<float>(i % COLUMNS) * (cellW + GAP);
        const float y = MARGIN + static_cast<float>(i / COLUMNS) * (cellH + GAP);
        const std::string name = EnumName(type);
        Image* cell = PageBuilder::MakePanel(name, content, Box::TopLeft(x, y, cellW, cellH), gallery::Theme::PANEL);
        RectTransform* rect = cell->rectTransform();
        PageBuilder::MakeLabel(rect, Box::TopLeft(8, 5, cellW - 16, 18), name, 12, gallery::Theme::TEXT)
            ->SetFontStyle(FontStyle::Bold);
        // The value now, in the bottom corner, which only the In curves' first wiggles come near.
        TextLabel* value = PageBuilder::MakeLabel(rect, Box{{0, 0}, {1, 0}, {8, 4}, {-8, 20}}, "", 11,
                                                  gallery::Theme::TEXT_DIM, TextAnchor::LowerLeft);

        // The unit square, centred in the room under the label.
        const float left = (cellW - side) * 0.5f;
        const float top = LABEL_HEIGHT + (cellH - LABEL_HEIGHT - side) * 0.5f;
        const Box square = Box::TopLeft(left, top, side, side);
        PageBuilder::MakePanel("Square", rect, square, gallery::Theme::BACKGROUND);

        RectTransform* plotRect = PageBuilder::MakeRect("Curve", rect, square);
        auto* plot = plotRect->gameObject()->AddComponent<CurvePlot>();
        plot->SetRaycastTarget(false);
        plot->SetColor(FamilyColor(i));
        plot->SetThickness(2.0f);
        std::vector<float> samples(SAMPLES);
        for (int s = 0; s < SAMPLES; ++s) {
            samples[static_cast<std::size_t>(s)] =
                EaseUtil::Interpolate(type, static_cast<float>(s) / static_cast<float>(SAMPLES - 1));
        }
        plot->SetSamples(std::move(samples));

        Image* dot = PageBuilder::MakePanel("Dot", plotRect, Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {-3.5f, -3.5f}, {3.5f, 3.5f}},
                                            gallery::Theme::ACCENT);
        dots->charts.push_back({type, plot, dot->rectTransform(), value});
    }
}

}  // namespace

GALLERY_PAGE("easing", "Easing",
             "EaseUtil's 21 curves: t from 0 to 1 across, the value up; the dark square is 0..1 and the dot runs each curve.",
             Build)
