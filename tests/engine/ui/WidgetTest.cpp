// Widgets as a player uses them: buttons, toggle groups, sliders, input fields, through the UI probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/UiProbe.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/UiFixture.h"

using namespace engine;
using uitest::MakeRect;

namespace {

// Builds widgets on the fixture's canvas, acts on them as a player would and compares the state
// and the events that follow. Taps and typing go through the probe, which finds objects by a path
// such as "Canvas/Menu"; the slider press and the keyboard test feed the UI system and the input
// state directly. Listeners append to local lists or counters, so the tests can check the order of
// events and also their absence. Calls that change a value silently are checked against the same
// lists.
class WidgetTest : public uitest::UiTest {
protected:
    // Anchors and pivot are all at the lower left corner, so the position is where the widget's
    // lower left corner sits on the canvas. The name becomes the last part of the path the probe
    // looks up.
    template <class T>
    T* Widget(const std::string& name, Vector2 position, Vector2 size = {200, 100}) {
        RectTransform* r = MakeRect(name, canvas, {0, 0}, {0, 0}, {0, 0}, position, size);
        r->Owner().AddComponent<Image>();
        return r->Owner().AddComponent<T>();
    }
    // Bound to the driver of the base fixture, which is constructed before this member.
    engine::testing::UiProbe probe{driver};
};

TEST_F(WidgetTest, ButtonListenersCanBeSavedReplacedAndRestored) {
    auto* button = Widget<Button>("Menu", {0, 0});
    std::vector<std::string> calls;
    button->OnClick().AddListener([&] { calls.push_back("open"); });
    button->OnClick().AddListener([&] { calls.push_back("badge"); });
    ASSERT_TRUE(probe.Tap("Canvas/Menu")) << probe.LastError();
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "badge"}));

    // A lock saves the handling and puts its own in place; the unlock gives the old one back unchanged.
    Signal<> saved = button->OnClick();
    // The saved signal is a separate copy, so emptying the button's own and adding "locked" must
    // leave it with its two listeners. Restoring it drops "locked" again: the last tap adds "open"
    // and "badge" alone.
    button->SetOnClick({});
    button->OnClick().AddListener([&] { calls.push_back("locked"); });
    ASSERT_TRUE(probe.Tap("Canvas/Menu"));
    button->SetOnClick(saved);
    ASSERT_TRUE(probe.Tap("Canvas/Menu"));
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "badge", "locked", "open", "badge"}));
}

// A tap reports whether the pointer reached the button, not whether it was clicked. It succeeds on
// a button that is not interactable, with no click, and fails on one that is covered or inactive.
TEST_F(WidgetTest, TapReportsCoveredHiddenAndNotInteractableButtons) {
    auto* button = Widget<Button>("Ok", {0, 0});
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    button->SetInteractable(false);
    EXPECT_TRUE(probe.Tap("Canvas/Ok"));
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    // The button itself is interactable again here, so the missing click comes from the group on
    // its parent canvas.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_TRUE(probe.Tap("Canvas/Ok"));
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    Widget<Image>("Cover", {0, 0}, {1080, 1920});
    EXPECT_FALSE(probe.Tap("Canvas/Ok"));
    EXPECT_NE(probe.LastError().find("covered by Cover"), std::string::npos) << probe.LastError();
    // The cover goes first, so the next failed tap is due to the button being inactive.
    probe.Find("Canvas/Cover")->SetActive(false);
    probe.Find("Canvas/Ok")->SetActive(false);
    EXPECT_FALSE(probe.Tap("Canvas/Ok"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOnUnlessSwitchOffIsAllowed) {
    SceneObject* groupObject = SceneObject::Create("Tabs", canvas);
    groupObject->AddComponent<RectTransform>();
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        // Steps of 300 with a width of 200 keep the toggles apart, so a tap on one cannot land on
        // its neighbour.
        auto* t = Widget<Toggle>("T" + std::to_string(i), {static_cast<float>(i) * 300, 0});
        t->SetGroup(group);
        // The index is captured by value because the loop variable is gone when the events fire.
        // "2+" means that toggle 2 went on.
        t->OnValueChanged().AddListener([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    ASSERT_TRUE(probe.Tap("Canvas/T2"));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    // Tapping the one that is on cannot leave the group empty.
    ASSERT_TRUE(probe.Tap("Canvas/T2"));
    EXPECT_TRUE(toggles[2]->IsOn());
    // The toggle that was on reports off before the new one reports on, and the second tap on T2
    // adds no event.
    EXPECT_EQ(events, (std::vector<std::string>{"0+", "0-", "2+"}));
    group->SetAllowSwitchOff(true);
    ASSERT_TRUE(probe.Tap("Canvas/T2"));
    EXPECT_FALSE(group->AnyTogglesOn());
    // Without notification: the state changes, no event.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
    // The last event is still the "2-" of the tap that emptied the group, so switching toggle 1 on
    // was silent.
    EXPECT_EQ(events.back(), "2-");
}

TEST_F(WidgetTest, SliderClampsRoundsAndMovesItsFill) {
    auto* slider = Widget<Slider>("Hp", {0, 0}, {400, 40});
    RectTransform* area = MakeRect("Area", &slider->Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The fill starts with no width; the slider moves its right anchor to the value's share of the
    // area, so 0.25 covers a quarter.
    RectTransform* fill = MakeRect("Fill", &area->Owner(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    slider->SetFillRect(fill);
    std::vector<float> values;
    slider->OnValueChanged().AddListener([&](float v) { values.push_back(v); });
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    slider->SetValue(7);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    slider->SetValueWithoutNotify(0.5f);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    // The 7 is reported as 1, its clamped value, and 3.6 as 4 after rounding. The silent 0.5 and
    // the two changes of settings add nothing.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1, 4}));
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.4f);
    // A press on the track sets the value under the pointer.
    driver.Frame();
    // 300 of the track's 400 is 0.75, which on the range up to 10 gives 7.5 and rounds to 8.
    UiSystem::Get().PointerPress(5, {300, 20});
    UiSystem::Get().PointerRelease(5, {300, 20});
    EXPECT_FLOAT_EQ(slider->Value(), 8);
}

TEST_F(WidgetTest, InputFieldValidatesEachCharacterAndShowsTextLiterally) {
    auto* field = Widget<InputField>("Name", {0, 0}, {600, 100});
    RectTransform* textRect = MakeRect("Text", &field->Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label = textRect->Owner().AddComponent<Label>();
    field->SetTextComponent(label);
    field->SetCharacterLimit(8);
    // Digits refused, lower case raised: the hook sees the text so far and the index.
    field->SetValidator([](const std::string&, int, char32_t c) -> char32_t {
        // Returning 0 refuses the character; another value is what gets inserted.
        if (c >= '0' && c <= '9') return 0;
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        return c;
    });
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->OnValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
    field->OnEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });
    ASSERT_TRUE(probe.TypeText("Canvas/Name", "ab1<b>김철수ok"));
    // The refused 1 does not use up the limit, and the limit counts characters, not bytes: five
    // ASCII and three Hangul make 8, so "ok" no longer fits.
    EXPECT_EQ(field->Text(), "AB<B>김철수");
    EXPECT_EQ(probe.ReadLabel("Canvas/Name"), "AB<B>김철수");
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(ends, (std::vector<std::string>{"AB<B>김철수"}));
    field->SetTextWithoutNotify("x");
    EXPECT_EQ(changes.size(), 1u);
    // Text set from code bypasses the validator, which would have made this "X", but still reaches
    // the label.
    EXPECT_EQ(probe.ReadLabel("Canvas/Name"), "x");
}

TEST_F(WidgetTest, FocusedFieldTakesTypedTextAndBackspaceFromTheKeyboard) {
    auto* field = Widget<InputField>("Chat", {0, 0}, {600, 100});
    ASSERT_TRUE(probe.Tap("Canvas/Chat"));
    EXPECT_TRUE(field->IsFocused());
    // Input for a frame is added after BeginFrame and before the frame runs; the steps below keep
    // that order.
    Input::BeginFrame();
    Input::AddText("안녕!");
    driver.Frame();
    Input::BeginFrame();
    Input::SetKey(KeyCode::BACKSPACE, true);
    driver.Frame();
    Input::BeginFrame();
    // Backspace is released in the frame that presses Return, so it takes away the "!" and nothing
    // more.
    Input::SetKey(KeyCode::BACKSPACE, false);
    Input::SetKey(KeyCode::RETURN, true);
    driver.Frame();
    EXPECT_EQ(field->Text(), "안녕");
    EXPECT_FALSE(field->IsFocused());
    // Typing while nothing is focused goes nowhere, not into the next field focused.
    Input::BeginFrame();
    Input::AddText("lost");
    driver.Frame();
    // Focusing the field again and running one more frame gives any text held back a chance to
    // show up.
    ASSERT_TRUE(probe.Tap("Canvas/Chat"));
    driver.Frame();
    EXPECT_EQ(field->Text(), "안녕");
}

} // namespace
