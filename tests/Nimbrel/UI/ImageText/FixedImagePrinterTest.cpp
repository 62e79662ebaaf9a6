/*
 * Prints a run of numbers through one printer wired to three image objects, then checks against
 * the shared manager which images are active and which Theme01 sprite each active one shows.
 */
#include <gtest/gtest.h>

#include "Nimbrel/UI/ImageText/Scripts/PrintImageTextWithFixedImageComponents.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "tests/Nimbrel/UI/ImageText/ImageTextFixture.h"

using namespace image_text_test;
using Velmora::UI::ImageTextManager;

namespace {

TEST_F(ImageTextWorld, FixedImagesShowTheDigitsOfTheme01) {
    WriteThreeThemes();
    engine::GameObject* go = Make("Fixed");
    nlohmann::json images = nlohmann::json::array();
    std::vector<engine::Image*> shown;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* child = Make("Digit" + std::to_string(i));
        shown.push_back(child->AddComponent<engine::Image>());
        images.push_back(doc.Ref(shown.back()));
    }
    auto* printer = go->AddComponent<Velmora::UI::PrintImageTextWithFixedImageComponents>();
    // Array order is digit order: element 0 takes the leading digit, so 987 puts 9 on the first
    // image.
    doc.Apply(printer, {{"_printImages", images}});

    struct FixedCase {
        int value;
        std::vector<int> digits;  // per image; -1 hidden
    };
    const FixedCase cases[] = {{987, {9, 8, 7}}, {5, {5, -1, -1}}, {0, {-1, -1, -1}}, {-12, {-1, -1, -1}},
                               // More digits than images: the images hold the leading ones.
                               {12345, {1, 2, 3}}};
    // The cases share the printer and its images, so their order matters: 5 after 987 has to hide
    // two images that were showing, and 12345 after two blank rows has to bring all three back.
    for (const FixedCase& c : cases) {
        printer->PrintWithFixedImageComponent(c.value);
        for (int j = 0; j < 3; ++j) {
            const int digit = c.digits[static_cast<std::size_t>(j)];
            EXPECT_EQ(shown[static_cast<std::size_t>(j)]->gameObject()->activeSelf(), digit >= 0) << c.value << " #" << j;
            if (digit >= 0) {
                EXPECT_EQ(shown[static_cast<std::size_t>(j)]->sprite(),
                          ImageTextManager::Instance().GetTargetSprite(ImageTextTheme::Theme01, digit))
                    << c.value << " #" << j;
            }
        }
    }
    EXPECT_EQ(log().Count(engine::LogType::Error), 0u);
}

}  // namespace
