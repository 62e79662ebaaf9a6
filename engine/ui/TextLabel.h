#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"

namespace engine {

class Font;

enum class TextOverflowModes { Overflow = 0, Ellipsis = 1, Masking = 2, Truncate = 3 };

// A rich-text label (the kit's TMP_ fields hold a Ref<TextLabel>). The text
// may carry colour, bold, italic and size markup (see TextMarkup); layout
// uses the font's metrics (the built-in default unless set), so sizes are
// known without a window. The label builds no glyph mesh: a renderer draws
// textInfo()'s lines (runs with their colours) in the rectangle with the
// alignment.
class TextLabel : public MaskableGraphic, public ILayoutElement {
    ENGINE_CLASS(TextLabel, MaskableGraphic)
public:
    ~TextLabel() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // The label's font; the default font when none was set.
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> font);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool enableWordWrapping() const { return wordWrapping_; }
    void SetEnableWordWrapping(bool value);
    TextOverflowModes overflowMode() const { return overflowMode_; }
    void SetOverflowMode(TextOverflowModes mode);
    bool richText() const { return richText_; }
    void SetRichText(bool value);
    // Extra space between lines, in hundredths of the font size.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);
    // Extra space after each glyph, in hundredths of the font size.
    float characterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float value);

    void SetColor(const Color& value) override;

    // The text without its markup.
    const std::string& GetParsedText() const;
    // The styled runs of the whole text.
    const std::vector<TextRun>& runs() const;
    // The lines as drawn in the current rectangle (wrapped, and cut by
    // Ellipsis or Truncate).
    const TextLayout::Result& textInfo() const;
    // The text needs more room than the rectangle gives.
    bool isTextOverflowing() const;
    // Recomputes parsing and layout now.
    void ForceMeshUpdate();

    // Width of the longest line unwrapped; height wrapped at the current width.
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }

    void OnRectTransformDimensionsChange() override;
    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Changed();
    void Parse() const;
    float WrapWidth() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 36.0f;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wordWrapping_ = true;
    TextOverflowModes overflowMode_ = TextOverflowModes::Overflow;
    bool richText_ = true;
    float lineSpacing_ = 0.0f;
    float characterSpacing_ = 0.0f;

    mutable bool parsed_ = false;
    mutable TextMarkup::Result markup_;
    mutable bool preferredWidthValid_ = false;
    mutable float preferredWidth_ = 0.0f;
    mutable bool infoValid_ = false;
    mutable float infoWidth_ = 0.0f;
    mutable float infoHeight_ = 0.0f;
    mutable TextLayout::Result info_;
    mutable bool overflowing_ = false;
};

}  // namespace engine

ENGINE_ENUM(engine::TextOverflowModes, {0, "Overflow"}, {1, "Ellipsis"}, {2, "Masking"}, {3, "Truncate"});
