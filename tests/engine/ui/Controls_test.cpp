/*
 * Drives an input field, toggles, a slider, texts and an image through the calls a game or a
 * finger would make, then checks the resulting values, notifications and sizes. The input field
 * tests share a fixture that wires the field to a label and a placeholder and logs its
 * notifications as strings in one vector, so order can be compared across different events. The
 * other tests build their own canvas and controls. Simulated taps and keys need driver frames to
 * run before their effect is read, while direct setters are checked at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class Field : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("canvas");
        object = MakeImage(canvas, "field", {0, 300}, {300, 60});
        field = object->AddComponent<InputField>();
        label = SceneObject::Create("label", object)->AddComponent<Text>();
        placeholder = SceneObject::Create("placeholder", object);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        // The prefixes tell apart events that carry the same text: submitting "hell" logs
        // "submit:hell" and then "end:hell".
        field->onValueChanged().AddListener(
            [this](const std::string& t) { events.push_back("changed:" + t); });
        field->onSubmit().AddListener([this](const std::string& t) { events.push_back("submit:" + t); });
        field->onEndEdit().AddListener([this](const std::string& t) { events.push_back("end:" + t); });
    }
    SceneObject* canvas = nullptr;
    // Plain pointers filled in by SetUp; the fixture itself never deletes what they point to.
    SceneObject* object = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    SceneObject* placeholder = nullptr;
    std::vector<std::string> events;
};

TEST_F(Field, CharacterLimitCountsUtf16UnitsAndNeverSplitsAPair) {
    field->SetCharacterLimit(4);
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abcd");
    // Hangul syllables are one unit each; the emoji is two.
    field->SetText("가나다라마");
    EXPECT_EQ(field->text(), "가나다라");
    // Three letters and a two-unit emoji make five units against a limit of four. The emoji is
    // dropped whole, leaving three units rather than half a pair.
    field->SetText("abc\xF0\x9F\x98\x80");
    EXPECT_EQ(field->text(), "abc");
    // Here the pair takes units three and four, so it just fits and only the z is cut.
    field->SetText("ab\xF0\x9F\x98\x80z");
    EXPECT_EQ(field->text(), "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(label->text(), field->text());
    // Lowering the limit cuts what is there.
    field->SetCharacterLimit(1);
    EXPECT_EQ(field->text(), "a");
}

TEST_F(Field, TypingNeedsFocusAndStopsAtTheLimit) {
    field->SetCharacterLimit(5);
    // Without focus the typed text is dropped, so the field stays empty and its placeholder stays
    // visible.
    field->TypeText("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->activeSelf());

    ui::test::Tap(object);
    driver.RunFrames(2);
    ASSERT_TRUE(field->isFocused());
    field->TypeText("hel");
    // "hel" has used three of the five units, so only "lo" still fits. The call reports one change
    // with the final text, not one for each character.
    field->TypeText("lo world");
    EXPECT_EQ(field->text(), "hello");
    EXPECT_FALSE(placeholder->activeSelf());
    field->Backspace();
    field->Submit();
    EXPECT_FALSE(field->isFocused());
    // Backspace counts as a change, and Submit also ends editing, so the end event follows the
    // submit event with the same text.
    EXPECT_EQ(events, (std::vector<std::string>{"changed:hel", "changed:hello", "changed:hell", "submit:hell",
                                                "end:hell"}));

    // Setting the same text again is no change.
    events.clear();
    // Neither call may notify: the first leaves the text equal, the second is silent by design but
    // must still refresh the label.
    field->SetText("hell");
    field->SetTextWithoutNotify("quiet");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(label->text(), "quiet");
}

TEST_F(Field, PressingElsewhereEndsEditingAndContentTypesFilter) {
    auto* other = MakeImage(canvas, "other", {0, -300});
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->ActivateInputField();
    // A minus is accepted only at the front, so the letter and the trailing minus are filtered out
    // while the rest of the string is kept.
    field->TypeText("-12a3-");
    EXPECT_EQ(field->text(), "-123");
    ui::test::Tap(other);
    driver.RunFrames(3);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events.back(), "end:-123");

    // A field that is not interactable takes no focus.
    field->SetInteractable(false);
    ui::test::Tap(object);
    driver.RunFrames(2);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(Field, TheKeyboardEditsTheFocusedFieldAtItsCaretThroughTheInputStep) {
    field->SetCharacterLimit(6);
    // Nothing has the focus: the keys go nowhere.
    ui::test::Type("lost");
    driver.RunFrames(1);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(ui::EventSystem::WantsText());

    ui::test::Tap(object);
    driver.RunFrames(2);
    ASSERT_TRUE(ui::EventSystem::WantsText());
    // The keys build the word out of order: "Tstr", Left and "e" give "Tster"; Home, Right and "e"
    // give "Tester", which fills the limit.
    ui::test::Type("Tstr");
    ui::test::PressKey(ui::EditKey::Left);
    ui::test::Type("e");
    ui::test::PressKey(ui::EditKey::Home);
    ui::test::PressKey(ui::EditKey::Right);
    ui::test::Type("e");
    ui::test::PressKey(ui::EditKey::End);
    ui::test::Type("XYZ");  // over the limit of six: nothing fits
    // One frame is run for each of the eight input calls above; the three keys below get three
    // frames in the same way.
    driver.RunFrames(8);
    EXPECT_EQ(field->text(), "Tester");
    EXPECT_EQ(field->caretPosition(), 6);
    // Backspace at the end gives "Teste"; Delete at the start then removes the T.
    ui::test::PressKey(ui::EditKey::Backspace);
    ui::test::PressKey(ui::EditKey::Home);
    ui::test::PressKey(ui::EditKey::Delete);
    driver.RunFrames(3);
    EXPECT_EQ(field->text(), "este");

    // An input method composes a syllable: shown at the caret, kept only once committed.
    ui::EventSystem::EditKey(ui::EditKey::End);
    ui::EventSystem::Compose("\xE3\x85\x8E");  // the first jamo
    driver.RunFrame();
    EXPECT_EQ(field->text(), "este");
    EXPECT_EQ(label->text(), "este\xE3\x85\x8E");
    EXPECT_FALSE(placeholder->activeSelf());
    ui::EventSystem::Compose("\xED\x95\x9C");   // the syllable it grows into
    // The commit replaces the composition, so the syllable must appear once in the label, not
    // twice.
    ui::EventSystem::TypeText("\xED\x95\x9C");  // committed
    driver.RunFrame();
    EXPECT_EQ(field->text(), "este\xED\x95\x9C");
    EXPECT_EQ(label->text(), field->text());

    // A pair is one step of the caret and of Backspace.
    field->SetText("a\xF0\x9F\x98\x80");
    // The text is three units long, and one Left from its end must land at 1; stopping at 2 would
    // put the caret inside the pair.
    ui::EventSystem::EditKey(ui::EditKey::Left);
    driver.RunFrame();
    EXPECT_EQ(field->caretPosition(), 1);
    ui::EventSystem::EditKey(ui::EditKey::End);
    ui::EventSystem::EditKey(ui::EditKey::Backspace);
    driver.RunFrame();
    EXPECT_EQ(field->text(), "a");

    // Enter submits as the field's own submit does, and ends editing.
    events.clear();
    ui::EventSystem::EditKey(ui::EditKey::Submit);
    driver.RunFrame();
    // Submitting alters no text, so no change event comes first.
    EXPECT_EQ(events, (std::vector<std::string>{"submit:a", "end:a"}));
    EXPECT_FALSE(ui::EventSystem::WantsText());
}

class Controls : public ui_test::UiTest {};

TEST_F(Controls, TogglesInAGroupKeepOneOn) {
    auto* canvas = MakeCanvas("canvas");
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* o = MakeImage(canvas, "t" + std::to_string(i), {-200.0f + 200 * i, 0});
        auto* t = o->AddComponent<Toggle>();
        // The state is set silently, before the listener exists, so the log holds only what the
        // taps cause.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged().AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    ui::test::Tap(toggles[2]->gameObject());
    driver.RunFrames(2);
    // The toggle being switched off reports before the one switched on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    // Tapping the one that is on does not leave the group empty.
    ui::test::Tap(toggles[2]->gameObject());
    driver.RunFrames(2);
    EXPECT_TRUE(toggles[2]->isOn());
    group->SetAllowSwitchOff(true);
    // Once switching off is allowed, the last active toggle can be turned off and the group left
    // empty.
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Controls, SliderClampsRoundsAndMovesItsFill) {
    auto* canvas = MakeCanvas("canvas");
    auto* o = MakeImage(canvas, "slider", {}, {400, 40});
    auto* slider = o->AddComponent<Slider>();
    auto* fill = RectTransform::Of(MakeFull(o, "fill"));
    slider->SetFillRect(fill);
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    std::vector<float> seen;
    slider->onValueChanged().AddListener([&](float v) { seen.push_back(v); });

    slider->SetValue(15);
    // (15 - 10) / (20 - 10) is 0.5, which becomes the fill's right anchor and half of the 400 wide
    // slider.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(fill->size().x, 200);
    // Listeners get the clamped 20, not the 99 that was passed in.
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    slider->SetWholeNumbers(true);
    slider->SetValue(12.6f);
    EXPECT_FLOAT_EQ(slider->value(), 13);
    // The value is already 13 after rounding 12.6, so this adds no fourth entry.
    slider->SetValue(13);
    EXPECT_EQ(seen, (std::vector<float>{15, 20, 13}));

    // Pressing on the slider sets the value under the finger.
    ui::test::TapScreen(ui::test::ScreenPointOf(o) + Vec2{100, 0});
    driver.RunFrames(2);
    // 10 + 0.75 × 10 is 17.5, and whole numbers are still switched on.
    EXPECT_FLOAT_EQ(slider->value(), 18);  // 3/4 of the way, rounded
}

TEST_F(Controls, TextMeasuresWithTheProviderAndIgnoresMarkup) {
    auto* canvas = MakeCanvas("canvas");
    auto* o = SceneObject::Create("text", canvas);
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetLineSpacing(1.5f);
    text->SetText("<color=#ff0000>red</color> and\nmore");
    EXPECT_EQ(text->text(), "<color=#ff0000>red</color> and\nmore");
    // The widest line counts: "red and" has seven characters, each half the font size of 20. The
    // tags add nothing, although text() still returns them.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 7 * 10);
    RectTransform::Of(o)->SetSizeDelta({60, 0});
    // "red and" wraps to "red" / "and" in 60: three lines of 30.
    EXPECT_EQ(text->lineCount(), 3);
    // Each line is the font size times the spacing, 20 × 1.5 = 30.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 3 * 30);
    // With rich text off the tags are measured as ordinary characters.
    text->SetSupportRichText(false);
    EXPECT_GT(text->preferredWidth(), 7 * 10);
    // Overflow stops wrapping at the width of 60, so only the line break in the text still splits
    // it.
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->lineCount(), 2);
}

namespace wide {
// Every unit as wide as the font size, lines twice as high.
class Metrics final : public ui::FontMetrics {
public:
    float Advance(char16_t, float size) const override { return size; }
    float LineHeight(float size, float spacing) const override { return 2 * size * spacing; }
};
}  // namespace wide

TEST_F(Controls, AReplacedFontMetricsProviderSizesTextsAndLayouts) {
    auto* canvas = MakeCanvas("canvas");
    auto* text = SceneObject::Create("text", canvas)->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetText("abc");
    ui::SetFontMetrics(std::make_shared<wide::Metrics>());
    // The text was set before the provider changed, so its measurements must follow the new one: 3
    // × 10 wide and 2 × 10 high.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 30);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 20);
    // Null brings back the default metrics, where each character is half the font size: 3 × 5 =
    // 15.
    ui::SetFontMetrics(nullptr);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 15);
}

TEST_F(Controls, NativeSizeAndFillAmountOfAnImage) {
    auto* canvas = MakeCanvas("canvas");
    auto* image = MakeFull(canvas, "image")->GetComponent<Image>();
    image->SetNativeSize();  // no sprite: unchanged
    EXPECT_EQ(image->rectTransform()->size(), (Vec2{720, 1280}));
    image->SetSprite(std::make_shared<Sprite>(Sprite{"icon", "UI", {48, 64}, Color::white()}));
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->size(), (Vec2{48, 64}));
    EXPECT_FLOAT_EQ(image->preferredWidth(), 48);
    // One value below the range, one inside and one above: -1 becomes 0, 0.3 stays and 7 becomes
    // 1.
    for (float f : {-1.0f, 0.3f, 7.0f}) {
        image->SetFillAmount(f);
        EXPECT_FLOAT_EQ(image->fillAmount(), math::Clamp01(f));
    }
}

}  // namespace
