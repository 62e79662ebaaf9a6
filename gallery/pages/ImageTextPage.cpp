// The three image text themes printing changing numbers: a score with
// thousands commas, signed decimals and signed damage, and the fixed-image
// printer counting in Theme01 digits.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextEnums.h"
#include "Nimbrel/UI/ImageText/Scripts/PrintImageText.h"
#include "Nimbrel/UI/ImageText/Scripts/PrintImageTextWithFixedImageComponents.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/SceneFields.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;
using Velmora::UI::PrintImageText;
using Velmora::UI::PrintImageTextWithFixedImageComponents;

constexpr float W = 780.0f;  // the content area

// Prints new numbers a few times a second and says what was printed.
class ImageTextDemo : public Behaviour {
    ENGINE_CLASS(ImageTextDemo, Behaviour)
public:
    Ref<PrintImageText> score;
    Ref<PrintImageText> decimals;
    Ref<PrintImageText> damage;
    Ref<PrintImageTextWithFixedImageComponents> fixed;
    // Addressed by index in Update, so the labels must be added in that order: the three bands
    // from the top, then the fixed-image printer.
    std::vector<Ref<TextLabel>> notes;

    void Update() override {
        clock_ += Time::deltaTime();
        // next_ starts at 0, so the first numbers come in the first frame and the printers do not
        // stay blank for 0.4 s.
        if (clock_ < next_) return;
        next_ += 0.4f;
        ++step_;
        // A score that keeps growing, in steps that carry over the commas.
        scoreValue_ += 1234567 + 98765 * (step_ % 7);
        // Swings between both signs within 987.654 of zero: step 1 gives about 774 and step 4
        // about -437.
        const float decimal = std::sin(static_cast<float>(step_) * 0.9f) * 987.654f;
        // Odd steps are positive and even ones negative: 948, -1859, 2770, -3681, 37. The sizes
        // fall on both sides of 1000, so the comma comes and goes; the sequence repeats after ten
        // steps.
        const int hit = (step_ % 2 == 0 ? -1 : 1) * (37 + 911 * (step_ % 5));
        // Kept in 0..999 because there are three digit images. It starts at 980, so the very first
        // step wraps: 1017 becomes 17.
        fixedValue_ = (fixedValue_ + 37) % 1000;
        if (score) score->PrintText(scoreValue_);
        if (decimals) decimals->PrintText(decimal);
        if (damage) damage->PrintText(hit);
        if (fixed) fixed->PrintWithFixedImageComponent(fixedValue_);
        Note(0, "PrintText(" + std::to_string(scoreValue_) + ")   comma");
        char line[64];
        // The second f is a literal letter, so the note reads like a C++ float argument. It shows
        // three decimals of the value passed in, one more than it says the printer draws.
        std::snprintf(line, sizeof line, "PrintText(%.3ff)   sign, two decimals", decimal);
        Note(1, line);
        Note(2, "PrintText(" + std::to_string(hit) + ")   sign, comma");
        Note(3, "PrintWithFixedImageComponent(" + std::to_string(fixedValue_) + ")   three images");
    }

private:
    void Note(std::size_t i, const std::string& text) {
        // An index past the end or an empty label is passed over, so Update need not know how many
        // notes were made.
        if (i < notes.size() && notes[i]) notes[i]->SetText(text);
    }

    float clock_ = 0.0f;
    float next_ = 0.0f;
    int step_ = 0;
    int scoreValue_ = 120'000;
    int fixedValue_ = 980;
};

// One band: the theme's name, a note line and the printer in the middle.
PrintImageText* MakeBand(RectTransform* content, gallery::SceneFields& fields, int row, const char* theme,
                         bool comma, bool sign, ImageTextDemo* demo) {
    // Bands are 120 high and 128 apart, starting at 10, 138 and 266. A fourth would start at 394,
    // which is where Build puts the fixed-image band.
    const float y = 10.0f + static_cast<float>(row) * 128.0f;
    Image* band = PageBuilder::MakePanel(std::string(theme) + "Band", content, Box::TopLeft(10, y, W - 20, 120),
                                         gallery::Theme::PANEL);
    RectTransform* rect = band->rectTransform();
    PageBuilder::MakeLabel(rect, Box::TopLeft(14, 8, 200, 20), theme, 14, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    // Appended to the demo's list, so the order of the MakeBand calls decides which note belongs
    // to which printer.
    demo->notes.emplace_back(PageBuilder::MakeLabel(rect, Box::TopLeft(14, 94, W - 48, 20), "", 12, gallery::Theme::TEXT_DIM));
    // A 600 by 90 area around the band's centre, shifted by 8 because the offsets are -37 and 53,
    // which leaves more room on the side of the note line.
    RectTransform* at = PageBuilder::MakeRect("Printer", rect, Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {-300, -37}, {300, 53}});
    auto* printer = at->gameObject()->AddComponent<PrintImageText>();
    // The theme string serves as the panel's name, the title and the _theme field alike, so it
    // must be a name that field accepts.
    fields.Apply(printer, {{"_theme", theme},
                           {"_needComma", comma},
                           {"_needSign", sign},
                           {"_usingImageTextSettingFontSize", true},
                           {"_spacing", 2.0f},
                           {"_align", "MiddleCenter"}});
    return printer;
}

void Build(PageBuilder& page) {
    page.MakeCamera(Vector3(0, 0, -10), Vector3::zero(), 50.0f, gallery::Theme::BACKGROUND);
    RectTransform* content = page.Content();
    gallery::SceneFields fields;
    // Created before the bands, since MakeBand already adds its note label to it.
    auto* demo = page.Host()->gameObject()->AddComponent<ImageTextDemo>();
    demo->score = MakeBand(content, fields, 0, "Theme01", true, false, demo);
    demo->decimals = MakeBand(content, fields, 1, "Theme02", false, true, demo);
    demo->damage = MakeBand(content, fields, 2, "Theme03", true, true, demo);

    // The fixed-image printer: three images side by side.
    Image* band = PageBuilder::MakePanel("FixedBand", content, Box::TopLeft(10, 394, W - 20, 132), gallery::Theme::PANEL);
    RectTransform* rect = band->rectTransform();
    PageBuilder::MakeLabel(rect, Box::TopLeft(14, 8, 400, 20), "PrintImageTextWithFixedImageComponents", 14,
                           gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    // Must come after the three MakeBand calls: this label has to be number 3, the index Update
    // uses for the fixed-image printer.
    demo->notes.emplace_back(PageBuilder::MakeLabel(rect, Box::TopLeft(14, 106, W - 48, 20), "", 12, gallery::Theme::TEXT_DIM));
    nlohmann::json images = nlohmann::json::array();
    for (int i = 0; i < 3; ++i) {
        // The images start at x = 296, 358 and 420; each is 56 wide, which leaves gaps of 6.
        Image* digit = PageBuilder::MakePanel("Digit" + std::to_string(i), rect,
                                              Box::TopLeft(W * 0.5f - 94 + 62.0f * static_cast<float>(i), 26, 56, 84),
                                              Color(1, 1, 1, 1));
        // The references go in from left to right, so the array's order is the order of the
        // digits' places on screen.
        images.push_back(fields.Ref(digit));
    }
    // Sits on the band itself and draws into the images listed in _printImages. Their number goes
    // with the modulo 1000 in Update: a longer value would need another image.
    auto* fixed = rect->gameObject()->AddComponent<PrintImageTextWithFixedImageComponents>();
    fields.Apply(fixed, {{"_printImages", images}});
    demo->fixed = fixed;
}

}  // namespace

GALLERY_PAGE("image-text", "Image text",
             "PrintImageText draws numbers with sprite glyphs from shared pools, in three themes.", Build)
