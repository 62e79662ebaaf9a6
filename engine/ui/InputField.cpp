/*
 * Keeps an editable UTF-8 string in step with the label and placeholder that show it. Text set
 * from code passes through Filter and typed characters through Append; both rest on AcceptsAfter
 * to decide what may enter. An edit ends in Changed, which refreshes the label before it raises
 * onValueChanged_. Focus brackets a session: ActivateInputField saves the text in originalText_,
 * OnUpdateSelected feeds in the frame's input, and DeactivateInputField raises onEndEdit_.
 */
#include "engine/ui/InputField.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Utf8.h"

ENGINE_COMPONENT(engine::InputField)

namespace engine {

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}  // namespace

InputField::~InputField() = default;

bool InputField::Accepts(char32_t c) const { return AcceptsAfter(text_, Utf8::Length(text_), c); }

// Judges c against the text before it, so Filter can pass its partial output and Accepts the
// current text. The length is passed in code points, which spares Filter a recount of the string
// for each character.
bool InputField::AcceptsAfter(const std::string& text, std::size_t length, char32_t c) const {
    if (characterLimit_ > 0 && length >= static_cast<std::size_t>(characterLimit_)) return false;
    // The line break is settled before the control character test below, which would refuse it in
    // MultiLineNewline as well.
    if (c == U'\n') return lineType_ == LineType::MultiLineNewline && contentType_ != ContentType::IntegerNumber &&
                           contentType_ != ContentType::DecimalNumber && contentType_ != ContentType::Pin;
    if (c < 0x20 || c == 0x7F || c == Utf8::kReplacement) return false;
    switch (contentType_) {
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            if (IsDigit(c)) return true;
            // A minus sign is taken only as the first character, and not for Pin.
            return c == U'-' && contentType_ == ContentType::IntegerNumber && text.empty();
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == U'-') return text.empty();
            // Point and comma share one allowance: after "1.5" neither another point nor a comma
            // is accepted.
            if (c == U'.' || c == U',') return text.find('.') == std::string::npos && text.find(',') == std::string::npos;
            return false;
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::EmailAddress:
            return c != U' ';
        default:
            return true;
    }
}

// Drops refused characters one by one and keeps going, so later ones can still fit. With
// IntegerNumber, "-12-3" becomes "-123": the second minus finds the output no longer empty. With a
// limit of 3, "12a45" becomes "124", since the dropped letter does not count towards the length.
std::string InputField::Filter(const std::string& value) const {
    std::string out;
    std::size_t length = 0;
    std::size_t pos = 0;
    while (pos < value.size()) {
        const char32_t c = Utf8::Next(value, pos);
        if (!AcceptsAfter(out, length, c)) continue;
        Utf8::Append(out, c);
        ++length;
    }
    return out;
}

void InputField::SetText(const std::string& value) {
    std::string next = Filter(value);
    if (next == text_) return;
    text_ = std::move(next);
    Changed(true);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    std::string next = Filter(value);
    if (next == text_) return;
    text_ = std::move(next);
    Changed(false);
}

void InputField::SetCharacterLimit(int value) {
    characterLimit_ = value < 0 ? 0 : value;
    // The limit counts code points, not bytes. Lowering it to 3 cuts "hello" to "hel" and
    // notifies; a text that already fits raises nothing.
    if (characterLimit_ > 0 && Utf8::Length(text_) > static_cast<std::size_t>(characterLimit_)) {
        text_ = std::string(Utf8::Prefix(text_, static_cast<std::size_t>(characterLimit_)));
        Changed(true);
    }
}

void InputField::SetContentType(ContentType value) {
    contentType_ = value;
    // Filter builds a separate string before text_ is assigned, so text_ can be its own source
    // here.
    SetText(text_);
    // SetText returns early when the new type refuses nothing, yet masking may have changed, so
    // the label is refreshed regardless.
    UpdateLabel();
}

void InputField::SetTextComponent(TextLabel* label) {
    textComponent_ = Ref<TextLabel>(label);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = Ref<Graphic>(graphic);
    UpdateLabel();
}

void InputField::Changed(bool notify) {
    UpdateLabel();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (TextLabel* label = textComponent_.get()) {
        // The mask has one character per code point: a two-byte letter followed by a digit shows
        // as two asterisks, not three. Only the label is masked; the events carry the real text.
        const bool masked = contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
        // Shown as typed: markup in the text is not interpreted.
        label->SetRichText(false);
        label->SetText(masked ? std::string(Utf8::Length(text_), asteriskChar_) : text_);
    }
    if (Graphic* ph = placeholder_.get()) ph->SetEnabled(text_.empty());
}

void InputField::Append(char32_t c) {
    if (!Accepts(c)) return;
    Utf8::Append(text_, c);
    Changed(true);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a whole code point
    // goes. For the bytes 61 C3 A9, i moves from 2 to 1 and the erase leaves 61.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    Changed(true);
}

void InputField::Submit() {
    // Copied first because onEndEdit_ is raised before onSubmit_, and a handler there may change
    // text_.
    const std::string submitted = text_;
    DeactivateInputField();
    onSubmit_.Invoke(submitted);
}

void InputField::Cancel() {
    // The text is restored before focus ends, so onEndEdit_ receives the original text.
    // onValueChanged_ is raised only if the edit had changed something.
    if (text_ != originalText_) {
        text_ = originalText_;
        Changed(true);
    }
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_ || !textComponent_ || !IsActive() || !IsInteractable()) return;
    // Set before the selection below, so that an OnSelect it raises returns at the focus check and
    // does not save originalText_ again.
    focused_ = true;
    originalText_ = text_;
    EventSystem* es = EventSystem::current();
    // When activation comes from a selection already in progress, no second one is started from
    // inside it.
    if (es != nullptr && es->currentSelectedGameObject() != gameObject() && !es->alreadySelecting()) {
        es->SetSelectedGameObject(gameObject());
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls back in returns at once and onEndEdit_ is
    // raised once per focus.
    focused_ = false;
    UpdateLabel();
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_) return;
    const std::string typed = Input::inputString();
    bool sawBackspace = false;
    bool sawReturn = false;
    std::size_t pos = 0;
    // Submit and Cancel clear focused_, which ends the loop: in SingleLine, "ab\ncd" submits "ab"
    // and drops "cd".
    while (pos < typed.size() && focused_) {
        const char32_t c = Utf8::Next(typed, pos);
        if (c == U'\b') {
            sawBackspace = true;
            Backspace();
        } else if (c == U'\n' || c == U'\r') {
            sawReturn = true;
            if (lineType_ == LineType::MultiLineNewline) {
                Append(U'\n');
            } else {
                Submit();
            }
        } else if (c == 0x1B) {
            Cancel();
        } else {
            Append(c);
        }
    }
    // The event is used up even when this frame's input ended the edit.
    if (!focused_) {
        eventData.Use();
        return;
    }
    // The key state is a fallback for when the typed text did not carry the key. The two flags
    // keep one press from acting twice.
    if (!sawBackspace && Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (!sawReturn && Input::GetKeyDown(KeyCode::Return)) {
        if (lineType_ == LineType::MultiLineNewline) {
            Append(U'\n');
        } else {
            Submit();
        }
    }
    if (focused_ && Input::GetKeyDown(KeyCode::Escape)) Cancel();
    eventData.Use();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Fields filled through VisitOwnFields bypass SetText, so the text is filtered here, without
    // raising onValueChanged_.
    text_ = Filter(text_);
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends the edit before the base class is disabled, so a focused field still raises onEndEdit_.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::VisitOwnFields(FieldVisitor& v) {
    Field(v, "text", text_);
    Field(v, "characterLimit", characterLimit_);
    Field(v, "contentType", contentType_);
    Field(v, "lineType", lineType_);
    Field(v, "textComponent", textComponent_);
    Field(v, "placeholder", placeholder_);
}

void InputField::OnValidate() {
    if (characterLimit_ < 0) characterLimit_ = 0;
}

}  // namespace engine
