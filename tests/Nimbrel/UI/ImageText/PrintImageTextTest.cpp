/*
 * Checks image text from the printed string down to where each glyph object lives. Most tests
 * write settings, make a printer, Tick once so it sets itself up, print, and then look at the row,
 * the pools and the log. A glyph moves between its pool, where it waits hidden, and the printer's
 * row, so child counts on both sides show whether any were lost or made. The pools are shared
 * through the manager or, with the inner setting, private to a printer. Errors are counted as well
 * as matched, which is why several tests clear the log after set-up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <variant>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextPool.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/Nimbrel/UI/ImageText/ImageTextFixture.h"

using namespace image_text_test;
using Velmora::UI::ImageTextManager;
using Velmora::UI::ImageTextModuleOnCanvas;
using Velmora::UI::PrintImageText;

namespace {

// One row of the table: the type held in value selects the int or float overload of PrintText, and
// text is what Read should return for the row.
struct PrintCase {
    std::variant<int, float> value;
    bool comma;
    bool sign;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PrintCase. A failing case is then named like: int 1234567 comma -> "1,234,567".
void PrintTo(const PrintCase& c, std::ostream* os) {
    if (std::holds_alternative<int>(c.value)) {
        *os << "int " << std::get<int>(c.value);
    } else {
        *os << "float " << std::get<float>(c.value);
    }
    *os << (c.comma ? " comma" : "") << (c.sign ? " sign" : "") << " -> \"" << c.text << '"';
}

// ImageTextWorld is a plain fixture, so the parameter interface is mixed in here to make it usable
// with TEST_P.
class PrintImageTextCases : public ImageTextWorld, public testing::WithParamInterface<PrintCase> {};

TEST_P(PrintImageTextCases, PrintsSignDigitsCommasAndDecimals) {
    const PrintCase& c = GetParam();
    WriteThreeThemes();
    // The setting for the font size is on because the loop below expects the sizes written by
    // Theme, not a size of the printer's own.
    PrintImageText* printer = MakePrinter({{"_theme", "Theme02"}, {"_needComma", c.comma}, {"_needSign", c.sign},
                                           {"_usingImageTextSettingFontSize", true}});
    Tick();
    ASSERT_TRUE(printer->IsInit());
    // The generic lambda is compiled once per alternative, so an int reaches the int overload and
    // is not converted to float on the way.
    std::visit([&](auto v) { printer->PrintText(v); }, c.value);

    const auto glyphs = printer->Glyphs();
    EXPECT_EQ(Read(glyphs), c.text);
    // Left to right in the row, each with its character's sprite and size.
    ASSERT_EQ(printer->Row()->childCount(), static_cast<int>(glyphs.size()));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const int index = static_cast<int>(glyphs[i]->GetCharacterType());
        EXPECT_EQ(printer->Row()->GetChild(static_cast<int>(i)), glyphs[i]->transform());
        EXPECT_EQ(glyphs[i]->ImageText()->sprite(),
                  ImageTextManager::Instance().GetTargetSprite(ImageTextTheme::Theme02, index));
        // The width follows from the character index: the comma, index 10, is 50 wide and the
        // digit 3 is 43.
        EXPECT_EQ(glyphs[i]->GetComponent<engine::RectTransform>()->sizeDelta(), engine::Vector2(40.0f + index, 80.0f));
    }
    EXPECT_EQ(log().Count(engine::LogType::Error), 0u);
}

// Rules the table pins down: a minus appears only when the sign is asked for; zero prints no
// digit, just "+" with the sign on; a float always shows two decimals but no zero before the
// point. Rounding may carry into the whole part, as 1.996 gives 2.00. The literal 99999.999f is
// already 100000 when stored, since floats of that size are 1/128 apart.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintImageTextCases,
    testing::Values(PrintCase{1234567, true, false, "1,234,567"}, PrintCase{1234567, false, false, "1234567"},
                    PrintCase{123, true, false, "123"}, PrintCase{1000, true, false, "1,000"},
                    PrintCase{-42, false, true, "-42"}, PrintCase{-42, false, false, "42"},
                    PrintCase{42, false, true, "+42"}, PrintCase{9999999, false, false, "9999999"},
                    PrintCase{0, false, false, ""}, PrintCase{0, true, true, "+"},
                    // The smallest int has no positive counterpart in 32 bits.
                    PrintCase{std::numeric_limits<int>::min(), true, true, "-2,147,483,648"},
                    PrintCase{std::numeric_limits<int>::max(), false, false, "2147483647"},
                    PrintCase{12.34f, false, false, "12.34"}, PrintCase{1.05f, false, false, "1.05"},
                    PrintCase{3.0f, false, false, "3.00"}, PrintCase{1.996f, false, false, "2.00"},
                    PrintCase{0.5f, false, false, ".50"}, PrintCase{0.05f, false, false, ".05"},
                    // 12.5 hundredths: half to even.
                    PrintCase{0.125f, false, false, ".12"}, PrintCase{0.375f, false, false, ".38"},
                    PrintCase{1234.5f, true, false, "1,234.50"}, PrintCase{-2.5f, true, true, "-2.50"},
                    PrintCase{99999.999f, true, true, "+100,000.00"}));

TEST_F(ImageTextWorld, FloatsThatCannotBePrintedLeaveTheTextAlone) {
    WriteThreeThemes();
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    // A text is put up first, so that "left alone" can be told from "cleared" after each bad
    // value.
    printer->PrintText(7);
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      1e20f, -3e15f}) {
        // Clearing per value makes the count below mean one error for this float, not a running
        // total.
        log().Clear();
        printer->PrintText(bad);
        EXPECT_EQ(log().Count(engine::LogType::Error), 1u) << bad;
        EXPECT_EQ(Read(printer->Glyphs()), "7") << bad;
    }
}

TEST_F(ImageTextWorld, GlyphsGoBackToTheirPoolsWhenTheTextShrinks) {
    WriteThreeThemes();
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    // Seven "1" glyphs from a pool that prepared five: two more are made, all showing "1".
    printer->PrintText(1111111);
    auto* ones = ImageTextManager::Instance().Pools().GetPool(ImageTextTheme::Theme01, 1);
    ASSERT_NE(ones, nullptr);
    const auto sprite = ImageTextManager::Instance().GetTargetSprite(ImageTextTheme::Theme01, 1);
    ASSERT_EQ(printer->Glyphs().size(), 7u);
    for (auto* g : printer->Glyphs()) {
        EXPECT_EQ(g->ImageText()->sprite(), sprite);
        EXPECT_EQ(g->GetCharacterType(), CharacterType::_1);
    }
    // Glyphs on show are children of the row, so a pool's child count is the number of idle ones.
    // All seven are out here.
    EXPECT_EQ(ones->transform()->childCount(), 0);

    printer->PrintText(1);
    EXPECT_EQ(Read(printer->Glyphs()), "1");
    // Six back under their pool, hidden; the row holds one.
    EXPECT_EQ(ones->transform()->childCount(), 6);
    for (engine::Transform* t : ones->transform()->children()) EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(printer->Row()->childCount(), 1);

    printer->HideText();
    EXPECT_TRUE(printer->Glyphs().empty());
    // The six idle glyphs plus the last one make seven: the pool keeps the two it added and does
    // not shrink back to five.
    EXPECT_EQ(ones->transform()->childCount(), 7);
}

TEST_F(ImageTextWorld, ReleasingAPrinterGivesItsGlyphsBackToTheSharedPools) {
    WriteThreeThemes();
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}, {"_needComma", true}});
    Tick();
    printer->PrintText(5555);
    auto* fives = ImageTextManager::Instance().Pools().GetPool(ImageTextTheme::Theme01, 5);
    // The Ref turns false once its object is destroyed, so it can tell after the Tick whether the
    // glyph outlived the printer's release. A raw pointer could not.
    const engine::Ref<ImageTextModuleOnCanvas> glyph(printer->Glyphs().front());
    printer->Release();
    Tick();
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->transform()->parent(), fives->transform());
    // The pool prepared five and lent four for "5,555"; one idle plus four returned is five again.
    EXPECT_EQ(fives->transform()->childCount(), 5);
}

TEST_F(ImageTextWorld, GlyphsDestroyedWithTheirPrinterLeaveTheirPools) {
    WriteThreeThemes();
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    printer->PrintText(5555);
    auto* fives = ImageTextManager::Instance().Pools().GetPool(ImageTextTheme::Theme01, 5);
    const engine::Ref<ImageTextModuleOnCanvas> glyph(printer->Glyphs().front());
    // The whole tree goes, the glyphs in the row with it (as on a scene change).
    engine::Object::Destroy(printer->gameObject());
    Tick(2);
    EXPECT_FALSE(glyph);
    // Of the five prepared glyphs, four were destroyed in the row, so only the one that was never
    // lent is left.
    EXPECT_EQ(fives->transform()->childCount(), 1);

    // The pool makes new glyphs for the next printer.
    PrintImageText* again = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    again->PrintText(55555);
    EXPECT_EQ(Read(again->Glyphs()), "55555");
    // Five are needed and one is idle, so four new ones are made and none stays behind. Printing a
    // single 5 next sends four back.
    EXPECT_EQ(fives->transform()->childCount(), 0);
    again->PrintText(5);
    EXPECT_EQ(fives->transform()->childCount(), 4);
    EXPECT_EQ(log().Count(engine::LogType::Error), 0u);
}

TEST_F(ImageTextWorld, AGlyphWhosePoolWasReleasedIsOnlyHidden) {
    WriteThreeThemes();
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    printer->PrintText(8);
    // The raw pointer stays usable because the glyph sits in the printer's row, not under the pool
    // released on the next line.
    ImageTextModuleOnCanvas* glyph = printer->Glyphs().front();
    ImageTextManager::Instance().Pools().GetPool(ImageTextTheme::Theme01, 8)->Release();
    EXPECT_EQ(glyph->OwnPool(), nullptr);
    glyph->ReturnToPool();
    EXPECT_FALSE(glyph->gameObject()->activeSelf());
    // The printer still lists the glyph that was hidden by hand, so this takes it through the
    // return path a second time, again without a pool and without an error.
    printer->HideText();
    Tick();
    EXPECT_EQ(log().Count(engine::LogType::Error), 0u);
}

TEST_F(ImageTextWorld, PrivatePoolsLiveUnderThePrinter) {
    WriteThreeThemes(/*inner=*/true);
    PrintImageText* printer = MakePrinter({{"_theme", "Theme03"}, {"_needSign", true}});
    Tick();
    printer->PrintText(-905);
    EXPECT_EQ(Read(printer->Glyphs()), "-905");
    // The manager stays empty and makes no root.
    EXPECT_EQ(ImageTextManager::Instance().Pools().ThemeCount(), 0u);
    EXPECT_EQ(engine::GameObject::Find(ImageTextManager::ROOT_NAME), nullptr);
    // ParentOfPools/Theme03/<index> under the printer.
    engine::Transform* pools = printer->transform()->Find("ParentOfPools");
    ASSERT_NE(pools, nullptr);
    ASSERT_EQ(pools->childCount(), 1);
    EXPECT_EQ(pools->GetChild(0)->gameObject()->name(), "Theme03");
    // One pool object per character of the theme, whether or not the character has been printed.
    EXPECT_EQ(pools->GetChild(0)->childCount(), 14);
    EXPECT_EQ(printer->PrivatePools().PoolCount(ImageTextTheme::Theme03), 14);
    for (auto* g : printer->Glyphs()) EXPECT_TRUE(g->transform()->IsChildOf(printer->Row()));

    // A theme the printer holds no pools of prints nothing (the shared pools are not used).
    printer->SetTheme(ImageTextTheme::Theme01);
    // The text -905 was on show before this, so the empty list below also shows that a failed
    // print clears the old glyphs.
    printer->PrintText(12);
    EXPECT_TRUE(printer->Glyphs().empty());

    // Releasing gives the glyphs back before the pools go.
    printer->SetTheme(ImageTextTheme::Theme03);
    printer->PrintText(33);
    printer->Release();
    Tick();
    EXPECT_TRUE(printer->Glyphs().empty());
    EXPECT_EQ(log().Count(engine::LogType::Error), 0u);
    // A released printer counts as not set up: printing is refused with the same message as
    // printing before the first frame.
    printer->PrintText(1);
    EXPECT_TRUE(log().Contains("no init complete"));
}

TEST_F(ImageTextWorld, PrivatePoolsAlreadyInTheSceneAreUsed) {
    WriteThreeThemes(/*inner=*/true);
    // A first printer builds ParentOfPools; a second one is pointed at it.
    PrintImageText* first = MakePrinter({{"_theme", "Theme02"}});
    // The pools are built in this frame, so it has to come before the second printer is made with
    // a reference to them.
    Tick();
    engine::Transform* pools = first->ParentOfPools();
    ASSERT_NE(pools, nullptr);
    PrintImageText* second = MakePrinter({{"_theme", "Theme02"}, {"_parentOfPools", doc.Ref(pools)}});
    Tick();
    // Still one theme branch: the second printer took over the existing Theme02 pools and did not
    // add its own.
    EXPECT_EQ(pools->childCount(), 1);
    second->PrintText(42);
    EXPECT_EQ(Read(second->Glyphs()), "42");
    EXPECT_TRUE(second->Glyphs().front()->OwnPool() != nullptr);
}

TEST_F(ImageTextWorld, ThemeErrors) {
    // Theme02 stops after ten characters, so it has the digits 0 to 9 but no comma, point or
    // signs.
    WriteSettings({Theme(ImageTextTheme::Theme01), Theme(ImageTextTheme::Theme02, 10)});
    // No canvas above: never set up.
    PrintImageText* loose = MakePrinter({{"_theme", "Theme01"}}, /*underCanvas=*/false);
    // Printing before the first frame.
    PrintImageText* early = MakePrinter({{"_theme", "Theme01"}});
    early->PrintText(1);
    EXPECT_TRUE(log().Contains("no init complete"));
    Tick();
    EXPECT_TRUE(log().Contains("There is No Parent Canvas, please do canvas setting."));
    EXPECT_FALSE(loose->IsInit());

    // None, and a theme the settings do not hold: the theme index is checked first.
    for (ImageTextTheme theme : {ImageTextTheme::None, ImageTextTheme::Theme03, static_cast<ImageTextTheme>(-4)}) {
        PrintImageText* printer = MakePrinter(nlohmann::json::object());
        printer->SetTheme(theme);
        Tick();
        // Drops whatever set-up logged, so the count of two is one error from the int print and
        // one from the float print.
        log().Clear();
        printer->PrintText(5);
        printer->PrintText(5.5f);
        EXPECT_EQ(log().Count(engine::LogType::Error), 2u);
        EXPECT_TRUE(log().Contains("Please, Set 'Image Text Theme'"));
        EXPECT_TRUE(printer->Glyphs().empty());
    }

    // A digits-only theme asked for a comma and a sign: logged, and gaps in the row.
    PrintImageText* digits = MakePrinter({{"_theme", "Theme02"}, {"_needComma", true}, {"_needSign", true}});
    Tick();
    log().Clear();
    // The full text would be "+1,234". The plus has index 12 and the comma 10, both past the ten
    // characters, so each logs one error while the four digits still print.
    digits->PrintText(1234);
    EXPECT_EQ(Read(digits->Glyphs()), "1234");
    EXPECT_EQ(log().Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(log().Contains("GetImageTextFromObjectPool error, out of length"));
}

TEST_F(ImageTextWorld, ADuplicatedThemeStopsTheBuild) {
    WriteSettings({Theme(ImageTextTheme::Theme02), Theme(ImageTextTheme::Theme01), Theme(ImageTextTheme::Theme02),
                   Theme(ImageTextTheme::Theme03)});
    // The first call to Instance builds the shared pools, so the messages checked next are already
    // in the log.
    const ImageTextManager& manager = ImageTextManager::Instance();
    EXPECT_TRUE(log().Contains("aleady in _themePoolTable : Theme02"));
    EXPECT_FALSE(manager.IsInit());
    // The themes before the duplicate are built and served; the later ones are not.
    EXPECT_EQ(manager.Pools().ThemeCount(), 2u);
    engine::Transform* root = manager.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name(), "ImageTextPools");
    EXPECT_EQ(root->childCount(), 2);
    engine::GameObject* holder = Make("Holder");
    EXPECT_NE(manager.GetImageTextFromObjectPool(ImageTextTheme::Theme01, 3, holder->transform()), nullptr);
    EXPECT_NE(manager.GetImageTextFromObjectPool(ImageTextTheme::Theme02, 3, holder->transform()), nullptr);
    EXPECT_EQ(manager.GetImageTextFromObjectPool(ImageTextTheme::Theme03, 3, holder->transform()), nullptr);
    EXPECT_EQ(manager.GetTargetSprite(ImageTextTheme::Theme03, 3), nullptr);
}

TEST_F(ImageTextWorld, LookupsGiveNoneQuietlyOrWithTheirError) {
    // Twelve characters give the valid indices 0 to 11; 7 is listed in the settings but has no
    // picture file.
    WriteSettings({Theme(ImageTextTheme::Theme01, 12, {7})});
    const ImageTextManager& manager = ImageTextManager::Instance();
    // The picture missing for character 7 is reported once, at start-up.
    EXPECT_EQ(log().Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log().Contains("There is no proper sprite in path : IT/Theme01/7"));
    EXPECT_TRUE(manager.IsInit());
    engine::GameObject* holder = Make("Holder");
    log().Clear();
    ImageTextModuleOnCanvas* seven = manager.GetImageTextFromObjectPool(ImageTextTheme::Theme01, 7, holder->transform());
    ASSERT_NE(seven, nullptr);
    // A missing picture does not cost the glyph: it is still handed out and parented, only with no
    // sprite.
    EXPECT_EQ(seven->ImageText()->sprite(), nullptr);
    EXPECT_EQ(seven->transform()->parent(), holder->transform());
    // Null does not always come with a log line. Index 1000 and a theme without pools are quiet,
    // while 12 and -1 below log one error each.
    EXPECT_EQ(manager.GetImageTextFromObjectPool(ImageTextTheme::Theme01, 1000, holder->transform()), nullptr);
    EXPECT_EQ(manager.GetImageTextFromObjectPool(ImageTextTheme::Theme02, 1, holder->transform()), nullptr);
    EXPECT_TRUE(log().lines().empty());
    EXPECT_EQ(manager.GetImageTextFromObjectPool(ImageTextTheme::Theme01, 12, holder->transform()), nullptr);
    EXPECT_EQ(manager.GetImageTextFromObjectPool(ImageTextTheme::Theme01, -1, holder->transform()), nullptr);
    EXPECT_EQ(log().Count(engine::LogType::Error), 2u);
    EXPECT_NE(manager.GetTargetSprite(ImageTextTheme::Theme01, 11), nullptr);
    EXPECT_EQ(manager.GetTargetSprite(ImageTextTheme::Theme01, 12), nullptr);
}

TEST_F(ImageTextWorld, AMissingGlyphTemplateLeavesGaps) {
    WriteSettings({Theme(ImageTextTheme::Theme01)}, false, "IT/NoSuchGlyph");
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    // The shared pools are built at the first print.
    printer->PrintText(12);
    EXPECT_TRUE(log().Contains("BaseObjectPool Init Error, _prefabTarget is null"));
    // The template is missing, so no glyph can be made; the print ends with an empty row instead
    // of failing part way.
    EXPECT_TRUE(printer->Glyphs().empty());
    EXPECT_TRUE(log().Contains("_pool is null"));
}

TEST_F(ImageTextWorld, AMissingSettingsAssetIsReportedOnceAndReadsAsEmpty) {
    // No settings are written here, and that is the whole set-up of the case.
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    printer->PrintText(3);
    printer->PrintText(4);
    std::size_t reports = 0;
    // Each match adds one, so the sum is the number of log lines that name the asset. Two prints
    // may produce only one.
    for (const auto& line : log().lines()) reports += line.text.find("Velmora/ImageText/ImageTextSetting") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    EXPECT_TRUE(log().Contains("Please, Set 'Image Text Theme'"));
    // Empty settings count as a finished build: IsInit is true with no themes, unlike the
    // duplicated theme, which leaves it false.
    EXPECT_TRUE(ImageTextManager::Instance().IsInit());
    EXPECT_EQ(ImageTextManager::Instance().Pools().ThemeCount(), 0u);
}

TEST_F(ImageTextWorld, TheManagerIsBuiltAgainWhenItsRootIsGone) {
    WriteThreeThemes();
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    printer->PrintText(21);
    // This reference is used only until the root is destroyed; the later checks call Instance
    // again, because that call is what gives the rebuilt manager.
    ImageTextManager& first = ImageTextManager::Instance();
    ASSERT_NE(first.Root(), nullptr);
    // As when the engine it lived in is replaced: the pools and the glyphs on show go.
    engine::Object::Destroy(first.Root()->gameObject());
    Tick();
    // The glyphs for 21 were children of the printer's row, not of the destroyed root, yet they go
    // as well and the printer's list no longer holds them.
    EXPECT_TRUE(printer->Glyphs().empty());
    EXPECT_EQ(printer->Row()->childCount(), 0);
    // The next use builds everything again.
    printer->PrintText(34);
    EXPECT_EQ(Read(printer->Glyphs()), "34");
    ASSERT_NE(ImageTextManager::Instance().Root(), nullptr);
    EXPECT_EQ(ImageTextManager::Instance().Pools().ThemeCount(), 3u);
    EXPECT_EQ(log().Count(engine::LogType::Error), 0u);
}

TEST_F(ImageTextWorld, ColourAndAlpha) {
    WriteThreeThemes();
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    printer->PrintText(12);
    printer->ChangeColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    for (auto* g : printer->Glyphs()) EXPECT_EQ(g->ImageText()->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The next print, with the same glyphs, is not tinted.
    printer->PrintText(21);
    ASSERT_EQ(printer->Glyphs().size(), 2u);
    for (auto* g : printer->Glyphs()) EXPECT_EQ(g->ImageText()->color(), engine::Color::white());
    // Alpha is set once on the row's CanvasGroup, not on the colour of the single glyphs.
    printer->ChangeAlpha(0.25f);
    EXPECT_FLOAT_EQ(printer->Row()->GetComponent<engine::CanvasGroup>()->alpha(), 0.25f);
}

TEST_F(ImageTextWorld, TheEditorTwinBuildsOnlyWhenAsked) {
    WriteThreeThemes();
    auto& twin = Velmora::UI::ImageTextManagerOnEditor::Instance();
    EXPECT_EQ(twin.Pools().ThemeCount(), 0u);
    engine::GameObject* holder = Make("Holder");
    // Getting the instance has built nothing, so a lookup before Init gives null and, unlike the
    // quiet cases of the shared manager, logs the missing theme.
    EXPECT_EQ(twin.GetImageTextFromObjectPool(ImageTextTheme::Theme01, 1, holder->transform()), nullptr);
    EXPECT_TRUE(log().Contains("there is no type : Theme01"));
    twin.Init();
    EXPECT_EQ(twin.Root()->gameObject()->name(), "ImageTextManagerOnEditor");
    PrintImageText* printer = MakePrinter({{"_theme", "Theme01"}});
    Tick();
    // Called after the Tick, once the printer is set up, and before the first print.
    printer->UseEditorPreview();
    printer->PrintText(64);
    EXPECT_EQ(Read(printer->Glyphs()), "64");
    EXPECT_TRUE(printer->Glyphs().front()->transform()->IsChildOf(printer->Row()));
    // Released while 64 is still on show, so the twin has to cope with glyphs that are out in a
    // row.
    Velmora::UI::ImageTextManagerOnEditor::Release();
    EXPECT_TRUE(log().Contains("소멸자 발동"));
}

}  // namespace
