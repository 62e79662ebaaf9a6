/*
 * Drives buttons, toggles, sliders, input fields and scroll views through simulated pointer and
 * keyboard input, then checks their state and the events they raise. The fixture builds an event
 * system and one canvas before each test, and each control sits on an Image that gives the pointer
 * something to hit. Control positions are offsets from the canvas centre, and since canvas units
 * match pixels here, the same offsets added to the centre point give the place to press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// Fires on press and never on release, keeping the base press look.
class PressButton : public Button {
public:
    // The base call comes first, so the button already counts as pressed when the listeners run.
    void OnPointerDown(PointerEventData& e) override {
        Button::OnPointerDown(e);
        onClick().Invoke();
    }
    // Left empty because the base handler would invoke onClick a second time when the pointer is
    // released over the button.
    void OnPointerClick(PointerEventData&) override {}
};

class ControlsTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        MakeEventSystem();
        canvas = MakeCanvas();
    }
    template <class T>
    T* Control(const std::string& name, Vector2 pos, Vector2 size) {
        // The Image is made before the control is added to the same object; the tests rely on the
        // control picking it up as its target graphic.
        auto* img = MakeWith<Image>(name, canvas, pos, size);
        return img->gameObject()->AddComponent<T>();
    }
    RectTransform* canvas = nullptr;
    const Vector2 centre{360, 640};
};

TEST_F(ControlsTest, ColorTintShowsPressedAndDisabledStates) {
    auto* button = Control<Button>("B", {0, 0}, {200, 100});
    Image* target = button->image();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->canvasRenderer().GetColor(), Color::white());
    Press(centre);
    // The tint fades in over time, so the colour is compared after the fade has had time to
    // finish.
    TickFor(0.2);
    EXPECT_EQ(target->canvasRenderer().GetColor(), button->colors().pressedColor);
    Release();
    TickFor(0.2);
    // Pressed then released: it stays selected.
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(target->canvasRenderer().GetColor(), button->colors().selectedColor);

    // Disabled outranks Selected: the button is still selected from the click above, yet must show
    // the disabled colour.
    button->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    TickFor(0.2);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(target->canvasRenderer().GetColor(), button->colors().disabledColor);
    // The graphic's own colour is left alone.
    EXPECT_EQ(target->color(), Color::white());
}

TEST_F(ControlsTest, ASubclassCanFireOnPressAndKeepThePressedLook) {
    auto* button = Control<PressButton>("Fast", {0, 0}, {200, 100});
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    Press(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->IsPressed());
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ControlsTest, TogglesInAGroupSwitchEachOtherOff) {
    auto* groupGo = Make("Group");
    auto* group = groupGo->AddComponent<ToggleGroup>();
    auto* a = Control<Toggle>("A", {-150, 0}, {100, 100});
    auto* b = Control<Toggle>("B", {150, 0}, {100, 100});
    std::vector<std::string> events;
    a->onValueChanged().Add([&](bool on) { events.push_back(std::string("A ") + (on ? "on" : "off")); });
    b->onValueChanged().Add([&](bool on) { events.push_back(std::string("B ") + (on ? "on" : "off")); });
    // Switched on silently and before joining the group, so the log is still empty when the first
    // click comes.
    a->SetIsOnWithoutNotify(true);
    a->SetGroup(group);
    b->SetGroup(group);
    EXPECT_TRUE(events.empty());

    // B covers 460 to 560 across, so this is its middle. The group switches A off before B reports
    // its own change, which fixes the order of the two events.
    Click(centre + Vector2(150, 0));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"A off", "B on"}));
    // Without allowSwitchOff the last one on stays on.
    Click(centre + Vector2(150, 0));
    EXPECT_TRUE(b->isOn());
    group->SetAllowSwitchOff(true);
    Click(centre + Vector2(150, 0));
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndFollowsThePointer) {
    auto* slider = Control<Slider>("S", {0, 0}, {400, 40});
    // Stretched over the slider with no size of its own, so the area spans the same 400 units. The
    // fill is then sized by its right anchor, which follows the value: 3 out of 10 puts it at 0.3.
    RectTransform* area = MakeRect("FillArea", slider->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("Fill", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    slider->SetFillRect(fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> values;
    slider->onValueChanged().Add([&](float v) { values.push_back(v); });

    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    slider->SetWholeNumbers(true);
    slider->SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);

    // Pressing a quarter of the way along sets the value there; dragging moves it.
    Press(centre + Vector2(-100, 0));
    EXPECT_FLOAT_EQ(slider->value(), 2);  // 2.5 rounds to even
    PointerTo(centre + Vector2(100, 0));
    EXPECT_FLOAT_EQ(slider->value(), 8);  // 7.5 rounds to even
    Release();
    // One event for each change of the value, carrying the clamped and rounded number: 25 is
    // reported as 10 and 2.6 as 3. Setting the range and whole numbers added none.
    EXPECT_EQ(values, (std::vector<float>{10, 0, 3, 2, 8}));
}

TEST_F(ControlsTest, InputFieldTakesTypedTextWhileFocused) {
    auto* field = Control<InputField>("Field", {0, 0}, {300, 60});
    auto* label = MakeWith<TextLabel>("Text", field->rectTransform(), {0, 0}, {300, 60});
    auto* placeholder = MakeWith<TextLabel>("Placeholder", field->rectTransform(), {0, 0}, {300, 60});
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(5);
    std::vector<std::string> changes, ends;
    field->onValueChanged().Add([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit().Add([&](const std::string& t) { ends.push_back(t); });

    // The field has not been clicked yet, so this text must be dropped and not held back until it
    // gains focus.
    Input::Feed().TypeText("ignored");
    Tick();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());

    Click(centre);
    EXPECT_TRUE(field->isFocused());
    // Six characters but eight bytes in UTF-8, as the first takes three. The limit of five must
    // count characters; counted in bytes it would cut the text after the second angle-bracket-free
    // letter.
    Input::Feed().TypeText("가b<c>d");
    Tick();
    EXPECT_EQ(field->text(), "가b<c>");  // the limit stops the sixth character
    EXPECT_EQ(label->text(), "가b<c>");
    // Rich text has to be off, or a typed tag would be read as markup and vanish from the label.
    EXPECT_FALSE(label->richText());
    EXPECT_FALSE(placeholder->enabled());
    Input::Feed().PressKey(KeyCode::Backspace);
    Tick();
    Input::Feed().ReleaseKey(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "가b<c");
    Input::Feed().PressKey(KeyCode::Return);
    Tick();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"가b<c"}));
    EXPECT_EQ(changes.back(), "가b<c");
}

TEST_F(ControlsTest, NumberFieldsRefuseOtherCharacters) {
    auto* field = Control<InputField>("Field", {0, 0}, {300, 60});
    field->SetTextComponent(MakeWith<TextLabel>("Text", field->rectTransform(), {0, 0}, {300, 60}));
    field->SetContentType(InputField::ContentType::IntegerNumber);
    // A minus is taken at the start and refused later on; the letter is dropped and the digits
    // after it still count.
    field->SetText("-12a3-");
    EXPECT_EQ(field->text(), "-123");
    field->SetContentType(InputField::ContentType::DecimalNumber);
    // The first point stays, while the second point, the comma and the letter are dropped, leaving
    // 1.52.
    field->SetText("1.5.2,x");
    EXPECT_EQ(field->text(), "1.52");
    field->SetContentType(InputField::ContentType::Password);
    field->SetText("abc");
    // The mask applies to what the label shows, one star for each character.
    EXPECT_EQ(field->textComponent()->text(), "***");
}

TEST_F(ControlsTest, ScrollRectClampsSpringsAndGlides) {
    auto* view = MakeWith<Image>("View", canvas, {0, 0}, {300, 300});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Pinned to the top edge of the view with its pivot there, so y = 0 shows the top. The content
    // is 900 high in a view of 300, which leaves 600 to scroll: normalized 1 is y = 0 and
    // normalized 0 is y = 600.
    RectTransform* content = MakeRect("Content", view->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    std::vector<Vector2> reported;
    scroll->onValueChanged().Add([&](Vector2 p) { reported.push_back(p); });

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
    Tick();
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back().y, 0.0f);

    // Dragged past the top edge, elastic content springs back once released.
    scroll->SetVerticalNormalizedPosition(1.0f);
    Tick();
    Press(centre);
    // The first move gets past the drag threshold and starts the drag; the second then moves the
    // finger 100 further down. A content offset between -100 and 0 therefore means it followed,
    // but with resistance.
    PointerTo(centre + Vector2(0, -20));
    PointerTo(centre + Vector2(0, -120));
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -100.0f);  // rubber band: less than the finger moved
    Release();
    TickFor(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);

    // Clamped content stops at the edge.
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Press(centre);
    PointerTo(centre + Vector2(0, -20));
    PointerTo(centre + Vector2(0, -120));
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-4f);
    Release();

    // A fling keeps gliding with inertia and slows down.
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    Press(centre);
    // Upward moves stay inside the 0 to 600 range, so what carries the content on after release is
    // its velocity and not the spring at an edge. Several moves in a row give the drag a speed to
    // keep.
    PointerTo(centre + Vector2(0, 20));
    PointerTo(centre + Vector2(0, 60));
    PointerTo(centre + Vector2(0, 100));
    Release();
    const float released = content->anchoredPosition().y;
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 0.0f);
    Tick(5);
    EXPECT_GT(content->anchoredPosition().y, released);
    EXPECT_LT(scroll->velocity().y, speed);
}

TEST_F(ControlsTest, CopiesKeepSettingsAndInnerReferences) {
    auto* toggle = Control<Toggle>("Toggle", {0, 0}, {100, 100});
    auto* check = MakeWith<Image>("Check", toggle->rectTransform(), {0, 0}, {50, 50});
    check->SetColor(Color(0, 1, 0, 1));
    toggle->SetGraphic(check);
    ColorBlock colors = toggle->colors();
    colors.pressedColor = Color(0.1f, 0.2f, 0.3f, 1);
    toggle->SetColors(colors);
    toggle->SetIsOnWithoutNotify(true);

    // References that point inside the copied tree must lead to the matching object in the copy,
    // while plain settings are carried over by value. A graphic still pointing at the original
    // check mark would make both toggles drive the same image.
    GameObject* copy = Object::Instantiate(toggle->gameObject(), canvas);
    ASSERT_NE(copy, nullptr);
    auto* t2 = copy->GetComponent<Toggle>();
    ASSERT_NE(t2, nullptr);
    EXPECT_TRUE(t2->isOn());
    EXPECT_EQ(t2->colors().pressedColor, Color(0.1f, 0.2f, 0.3f, 1));
    ASSERT_NE(t2->graphic(), nullptr);
    EXPECT_NE(t2->graphic(), check);  // the copy's own check mark
    EXPECT_EQ(t2->graphic()->gameObject()->transform()->parent(), copy->transform());
    EXPECT_EQ(t2->graphic()->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(t2->targetGraphic(), copy->GetComponent<Image>());
}

}  // namespace
