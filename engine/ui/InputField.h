#pragma once

#include <string>

#include "engine/core/EnumInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IUpdateSelectedHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class TextLabel;

// A text field. A click (or selecting it) focuses it; while focused and
// selected it takes the frame's typed text (Input::inputString()) at the end
// of its text, Backspace removes the last character, Return ends the edit
// (or adds a line break in MultiLineNewline) and Escape restores the text it
// had when focused. Typed characters that the content type or the character
// limit refuse are dropped.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
    ENGINE_CLASS(InputField, Selectable)
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    ~InputField() override;

    const std::string& text() const { return text_; }
    // Filtered by the content type and the limit; raises onValueChanged when it changes.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // Characters (code points); 0 is unlimited.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType value);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType value) { lineType_ = value; }
    char asteriskChar() const { return asteriskChar_; }
    void SetAsteriskChar(char c) { asteriskChar_ = c; }

    TextLabel* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(TextLabel* label);
    // Shown while the text is empty.
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* graphic);

    Event<const std::string&>& onValueChanged() { return onValueChanged_; }
    Event<const std::string&>& onEndEdit() { return onEndEdit_; }
    Event<const std::string&>& onSubmit() { return onSubmit_; }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

private:
    // Whether one more character may follow the text.
    bool Accepts(char32_t c) const;
    bool AcceptsAfter(const std::string& text, std::size_t length, char32_t c) const;
    void Append(char32_t c);
    void Backspace();
    void Submit();
    void Cancel();
    void Changed(bool notify);
    void UpdateLabel();
    std::string Filter(const std::string& value) const;

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    char asteriskChar_ = '*';
    Ref<TextLabel> textComponent_;
    Ref<Graphic> placeholder_;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
    Event<const std::string&> onSubmit_;
    bool focused_ = false;
    std::string originalText_;
};

}  // namespace engine

ENGINE_ENUM(engine::InputField::ContentType, {0, "Standard"}, {1, "Autocorrected"}, {2, "IntegerNumber"},
            {3, "DecimalNumber"}, {4, "Alphanumeric"}, {5, "Name"}, {6, "EmailAddress"}, {7, "Password"}, {8, "Pin"});
ENGINE_ENUM(engine::InputField::LineType, {0, "SingleLine"}, {1, "MultiLineSubmit"}, {2, "MultiLineNewline"});
