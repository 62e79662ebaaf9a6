/*
 * Builds on disk and in the scene what an image text test needs, and turns printed glyphs back
 * into a string to compare. Construction drops the process-wide settings and managers and writes
 * the glyph template. A test then writes its settings, which have to be in place before a manager
 * is first used, and makes a printer. The printer's fields are applied at once, but it needs a
 * Tick before it can print. Theme, SpritePath and WritePicture agree on one path scheme, so tests
 * can name a character's picture by theme and index.
 */
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextManager.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextManagerOnEditor.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextModuleOnCanvas.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextSetting.h"
#include "Nimbrel/UI/ImageText/Scripts/PrintImageText.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/SceneDoc.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

namespace image_text_test {

using Velmora::UI::CharacterType;
using Velmora::UI::ImageTextTheme;

// The text a row of glyphs reads as ("+1,234.50"), from each glyph's character.
inline std::string Read(const std::vector<Velmora::UI::ImageTextModuleOnCanvas*>& glyphs) {
    // The position in this string is the character index: 0 to 9 are the digits, 10 the comma, 11
    // the point, 12 the plus and 13 the minus.
    static const char* kChars = "0123456789,.+-";
    std::string text;
    for (const auto* g : glyphs) {
        const int c = static_cast<int>(g->GetCharacterType());
        // An index outside the 14 characters reads as '?', so a wrong glyph shows up in the
        // compared text instead of indexing past the string.
        text += (c >= 0 && c < 14) ? kChars[c] : '?';
    }
    return text;
}

// An asset root with a glyph template, one small picture per character and
// theme, and an image text settings asset written by each test.
class ImageTextWorld : public testing_support::TestWorld {
protected:
    testing_support::TempAssets assets{"imagetext"};
    testing_support::SceneDoc doc;
    // Stays null until MakePrinter first needs a canvas; later printers of the same test share it.
    engine::GameObject* canvas = nullptr;

    // The cache and both managers are static and outlive a test, so they are dropped here as well
    // as in the destructor; otherwise pools built from another test's settings could be found.
    ImageTextWorld() {
        Velmora::UI::ImageTextSetting::ClearCache();
        Velmora::UI::ImageTextManager::Release();
        Velmora::UI::ImageTextManagerOnEditor::Release();
        WriteGlyphTemplate();
    }
    // This body runs before the members and the base class are destroyed, so the managers are
    // released while the assets and the world still exist.
    ~ImageTextWorld() override {
        Velmora::UI::ImageTextSetting::ClearCache();
        Velmora::UI::ImageTextManager::Release();
        Velmora::UI::ImageTextManagerOnEditor::Release();
    }

    // The path has no folder prefix or extension: Theme01 with 7 gives "IT/Theme01/7", and
    // WritePicture stores it as resources/IT/Theme01/7.png.
    static std::string SpritePath(ImageTextTheme theme, int index) {
        return "IT/" + engine::EnumName(theme) + "/" + std::to_string(index);
    }

    // A theme of `count` characters (14: the full set), each with a picture
    // unless listed in `withoutPicture`; sizes grow with the index.
    nlohmann::json Theme(ImageTextTheme theme, int count = 14, std::vector<int> withoutPicture = {}) {
        nlohmann::json chars = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            const std::string path = SpritePath(theme, i);
            if (std::find(withoutPicture.begin(), withoutPicture.end(), i) == withoutPicture.end()) WritePicture(path);
            // The path is listed even when no picture was written, which is how a test gets a
            // missing sprite. Index 10 gets the size 50 by 80.
            chars.push_back({{"_characterImagePaths", path}, {"_size", {40 + i, 80}}});
        }
        return {{"_theme", engine::EnumName(theme)}, {"_characterImageMetaDatas", chars}};
    }

    void WriteSettings(std::vector<nlohmann::json> themes, bool inner = false,
                       const std::string& glyphPath = "IT/Glyph") {
        // This local hides the fixture's member of the same name; it is only the JSON text of the
        // asset.
        nlohmann::json doc = {{"type", "Velmora::UI::ImageTextSetting"},
                              {"fields",
                               {{"_setInnerObjectPool", inner},
                                {"_baseImageTextPrefabPath", glyphPath},
                                {"_datas", themes}}}};
        assets.Write("Velmora/ImageText/ImageTextSetting.json", doc.dump());
    }

    // The usual settings: the three full themes in order.
    void WriteThreeThemes(bool inner = false) {
        WriteSettings({Theme(ImageTextTheme::Theme01), Theme(ImageTextTheme::Theme02), Theme(ImageTextTheme::Theme03)},
                      inner);
    }

    // A printer under a canvas, with `fields` over its defaults; it sets itself up on the next frame.
    Velmora::UI::PrintImageText* MakePrinter(nlohmann::json fields, bool underCanvas = true) {
        if (canvas == nullptr && underCanvas) {
            canvas = Make("Canvas");
            canvas->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(720.0f, 1280.0f));
            canvas->AddComponent<engine::Canvas>();
        }
        engine::GameObject* go = Make("Printer");
        auto* rtf = go->AddComponent<engine::RectTransform>();
        if (underCanvas) rtf->SetParent(canvas->transform(), false);
        auto* printer = go->AddComponent<Velmora::UI::PrintImageText>();
        // The fields go in before the first Tick, so the printer's set-up already sees them.
        doc.Apply(printer, fields);
        return printer;
    }

private:
    void WritePicture(const std::string& path) {
        engine::PngCodec::Image image;
        image.width = 2;
        image.height = 2;
        // 2 x 2 pixels with 4 bytes each make 16 bytes; 255 throughout is opaque white.
        image.rgba.assign(16, 255);
        std::string error;
        const auto file = assets.root() / "resources" / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        // A failed ASSERT returns from this helper only, so the test is marked as failed but
        // carries on.
        ASSERT_TRUE(engine::PngCodec::EncodeFile(image, file, error)) << error;
    }

    // The glyph: a rectangle with the glyph module, and an inner image carrying the punctuation module.
    void WriteGlyphTemplate() {
        // The refs 12 and 13 in the glyph module name the components of the inner object further
        // down; change those ids in both places.
        const nlohmann::json doc = {
            {"objects",
             {{{"id", 1},
               {"name", "Glyph"},
               {"transform", {{"type", "engine::RectTransform"}, {"id", 2}}},
               {"components",
                {{{"id", 3},
                  {"type", "Velmora::UI::ImageTextModuleOnCanvas"},
                  {"fields", {{"_imageText", {{"ref", 12}}}, {"_punctuationControlModule", {{"ref", 13}}}}}}}}},
              {{"id", 10},
               {"name", "Image"},
               {"parent", 1},
               {"transform",
                {{"type", "engine::RectTransform"},
                 {"id", 11},
                 {"fields", {{"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 0}}}}}},
               {"components",
                {{{"id", 12}, {"type", "engine::Image"}},
                 {{"id", 13}, {"type", "Velmora::UI::PunctuationControlModule"}}}}}}}};
        assets.Write("IT/Glyph.json", doc.dump());
    }
};

}  // namespace image_text_test
