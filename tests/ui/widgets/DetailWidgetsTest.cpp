// The detail popups' small widgets: a mastery step's texts, its claim button by state and its tooltip after a
// hold on the manual clock; the stat pair; the bless option line; the compared option line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/widgets/UiDetailWidgets.h"

using namespace ui_test;

namespace {

// One node of each widget with the nodes it links; no art.
constexpr std::string_view kWidgets = R"({
  "name": "widgets",
  "children": [
    {"name": "mastery", "components": [{"kind": "UiMasterySlot", "_lbLevel": "lbLevel", "_lbStat": "lbStat",
       "_lbBouns": "lbBonus", "_button": "button", "_imageIcon": "icon", "_groupTooltip": "tooltip",
       "_sprites": ["state_none", "state_normal", "state_rewarded"]}],
     "children": [
       {"name": "lbLevel", "components": [{"kind": "Label"}]},
       {"name": "lbStat", "components": [{"kind": "Label"}]},
       {"name": "button", "components": [{"kind": "Image"}, {"kind": "Button"}]},
       {"name": "icon", "components": [{"kind": "Image"}]},
       {"name": "tooltip", "children": [{"name": "lbBonus", "components": [{"kind": "Label"}]}]}]},
    {"name": "stat", "components": [{"kind": "UiStatSlot", "_lbStats": "lbStats", "_lbStatsAmount": "lbAmount"}],
     "children": [{"name": "lbStats", "components": [{"kind": "Label"}]},
                  {"name": "lbAmount", "components": [{"kind": "Label"}]}]},
    {"name": "option", "components": [{"kind": "UiEnchantOptionText", "_textEnchantOption": "lbOption"}],
     "children": [{"name": "lbOption", "components": [{"kind": "Label"}]}]},
    {"name": "compare", "components": [{"kind": "UiCompareText", "_textSourceOption": "lbSource",
       "_textTargetOption": "lbTarget", "_compareInstance": "marker", "_button": "compareButton"}],
     "children": [{"name": "lbSource", "components": [{"kind": "Label"}]},
                  {"name": "lbTarget", "components": [{"kind": "Label"}]},
                  {"name": "marker"},
                  {"name": "compareButton", "components": [{"kind": "Image"}, {"kind": "Button"}]}]}
  ]})";

// Instantiates kWidgets once per test, giving one mastery slot, stat pair, option line and compare
// line under a common root. Tests reach widgets and labels by node name, so those names must stay
// unique within the template.
class DetailWidgetsTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        // The asserts stop the set-up when the template does not parse or instantiate, and the
        // parser's message is printed with the failure.
        const engine::TemplateParseResult parsed = engine::ParseWindowTemplate(kWidgets, "widgets");
        ASSERT_TRUE(parsed) << parsed.error;
        root = engine::InstantiateTemplate(*parsed.value, nullptr);
        ASSERT_NE(root, nullptr);
    }
    // Returns the component by reference without checking the lookup, so the node must exist in
    // kWidgets and must carry a T.
    template <class T>
    T& Widget(const char* node) {
        return *engine::FindNamedDescendant(*root, node)->GetComponent<T>();
    }
    std::string Text(const char* node) {
        return engine::FindNamedDescendant(*root, node)->GetComponent<engine::Label>()->Text();
    }
    engine::SceneObject* root = nullptr;
};

// Rates are stored in hundredths of a percent: 150 reads as 1.5%. The stat text ends with a line
// break, which is part of the expected string.
TEST_F(DetailWidgetsTest, AMasteryStepNamesItsLevelItsStatAndItsRewards) {
    UiMasterySlot& slot = Widget<UiMasterySlot>("mastery");
    slot.SetMasteryLevel(50);
    slot.SetStats(Stat(STAT_TYPE::CRI_RATE, 150));
    // Both rewards take a line, the diamond one with amount 0 included, hence the two line breaks
    // counted below. Setting an empty list afterwards must wipe the earlier text rather than leave
    // it standing.
    slot.SetReward({Reward(REWARD_TYPE::GOLD, 0, 1500), Reward(REWARD_TYPE::DIAMOND, 0, 0)});
    EXPECT_EQ(Text("lbLevel"), "숙련도 Lv. 50 달성시");
    EXPECT_EQ(Text("lbStat"), "치명타 확률 1.5% 증가\n");
    const std::string bonus = Text("lbBonus");
    EXPECT_EQ(std::count(bonus.begin(), bonus.end(), '\n'), 2) << "one reward a line: " << bonus;
    EXPECT_NE(bonus.find("1,500\n"), std::string::npos) << "an amount above 0 in price format: " << bonus;
    slot.SetReward({});
    EXPECT_EQ(Text("lbBonus"), "");
}

// The listener is added once, before any state change, and must still be the only one at the end.
// SetState therefore has to block presses through the button's interactable flag and not by
// removing listeners.
TEST_F(DetailWidgetsTest, OnlyAClaimableStepCanBePressedAndEachStateHasItsIcon) {
    UiMasterySlot& slot = Widget<UiMasterySlot>("mastery");
    engine::Button& button = *slot.GetButton();
    int pressed = 0;
    button.OnClick().AddListener([&] { ++pressed; });
    struct Case {
        UiMasterySlot::SLOT_STATE state;
        bool interactable;
        const char* icon;
    };
    // The order matters at the end: REWARDED comes last, so its icon is the one that must still be
    // showing once MAX is set. The template's _sprites list has three entries, one for each state
    // tried in this loop.
    for (const Case& c : {Case{UiMasterySlot::SLOT_STATE::NORMAL, true, "state_normal"},
                          Case{UiMasterySlot::SLOT_STATE::NONE, false, "state_none"},
                          Case{UiMasterySlot::SLOT_STATE::REWARDED, false, "state_rewarded"}}) {
        slot.SetState(c.state);
        EXPECT_EQ(button.Interactable(), c.interactable);
        EXPECT_EQ(slot.IsNormalState(), c.interactable);
        EXPECT_EQ(Widget<engine::Image>("icon").Sprite(), c.icon);
    }
    slot.SetState(UiMasterySlot::SLOT_STATE::MAX);
    EXPECT_EQ(Widget<engine::Image>("icon").Sprite(), "state_rewarded") << "a state without a sprite keeps the icon";
    EXPECT_EQ(button.OnClick().ListenerCount(), 1u) << "an earlier listener stays while the step cannot be pressed";
}

// Drives the pointer handlers directly, without pointer events, and lets the manual clock run the
// hold routine. The two holds lie on either side of the moment the tooltip appears, and each pass
// releases the slot before the next begins.
TEST_F(DetailWidgetsTest, TheTooltipShowsAfterAHoldOfItsBudgetUntilReleased) {
    UiMasterySlot& slot = Widget<UiMasterySlot>("mastery");
    struct Case {
        double hold;
        bool shown;
    };
    // Budget 0.6 s in steps of 0.2 s: the tooltip comes after four waits, 0.8 s into the hold.
    for (const Case& c : {Case{0.7, false}, Case{0.9, true}}) {
        SCOPED_TRACE(c.hold);
        slot.OnPointerDown();
        driver.RunFor(c.hold, 0.01);
        EXPECT_EQ(slot.IsTooltipShown(), c.shown);
        slot.OnPointerUp();
        // 0.25 s is longer than one 0.2 s wait, so the routine is sure to wake once after the
        // release and notice it.
        driver.RunFor(0.25, 0.01);
        EXPECT_FALSE(slot.IsTooltipShown()) << "the release hides it at the routine's next pass";
    }
    slot.OnPointerDown();
    driver.RunFor(0.9, 0.01);
    // No frame runs between the deactivation and the check, so the tooltip must go down at once
    // and not at the routine's next pass. No pointer-up is sent either; after reactivation the old
    // hold must not bring the tooltip back during the 0.5 s that follow.
    slot.Owner().SetActive(false);
    EXPECT_FALSE(slot.IsTooltipShown()) << "hiding the slot ends the hold";
    slot.Owner().SetActive(true);
    driver.RunFor(0.5, 0.01);
    EXPECT_FALSE(slot.IsTooltipShown());
}

// The stat type decides the unit: ATK 120 is printed as a plain number, while EVADE_RATE 1234 is
// divided by 100 and printed as 12.34%.
TEST_F(DetailWidgetsTest, StatPairsAndOptionLinesUseTheStatsUnits) {
    Widget<UiStatSlot>("stat").SetStats(STAT_TYPE::ATK, 120);
    EXPECT_EQ(Text("lbStats"), "공격력");
    EXPECT_EQ(Text("lbAmount"), "+ 120");
    Widget<UiStatSlot>("stat").SetStats(STAT_TYPE::EVADE_RATE, 1234);
    EXPECT_EQ(Text("lbAmount"), "+ 12.34%");

    UiEnchantOptionText& option = Widget<UiEnchantOptionText>("option");
    struct Case {
        std::vector<Stat> stats;
        std::string text;
    };
    // No stats give an empty line, and several are joined with a comma and a space. Trailing zeros
    // are dropped, so CRI_DAMAGE 2500 reads as 25%. Here the plus sign touches the number, whereas
    // the stat pair puts a space after it.
    for (const Case& c : {Case{{}, ""}, Case{{Stat(STAT_TYPE::DEF, 7)}, "방어력 +7"},
                          Case{{Stat(STAT_TYPE::DEF, 7), Stat(STAT_TYPE::CRI_DAMAGE, 2500)}, "방어력 +7, 치명타 피해 +25%"}}) {
        option.SetBlessOptionText(c.stats);
        EXPECT_EQ(option.Text(), c.text);
    }
    option.SetEnchantOptionText("<b>비어있음</b>");
    EXPECT_EQ(option.Text(), "<b>비어있음</b>") << "shown as given";
}

// SetNormal and Clear differ in what they keep. SetNormal hides the marker and empties the target
// but leaves the source text; Clear empties both texts, hides the marker and drops the button's
// listeners.
TEST_F(DetailWidgetsTest, AComparedLineShowsItsMarkerUntilSetBackOrCleared) {
    UiCompareText& compare = Widget<UiCompareText>("compare");
    engine::SceneObject& marker = *engine::FindNamedDescendant(*root, "marker");
    compare.SetSourceOption("공격력 +5");
    compare.SetTargetOption("공격력 +9");
    compare.SetCompare();
    EXPECT_TRUE(marker.ActiveSelf());
    compare.SetNormal();
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_EQ(Text("lbTarget"), "");
    EXPECT_EQ(Text("lbSource"), "공격력 +5");
    // The listener, target text and marker are put back first because SetNormal has just cleared
    // the last two. Without this, the checks after Clear would pass even if Clear did nothing to
    // them.
    compare.GetButton()->OnClick().AddListener([] {});
    compare.SetTargetOption("x");
    compare.SetCompare();
    compare.Clear();
    EXPECT_EQ(compare.GetButton()->OnClick().ListenerCount(), 0u);
    EXPECT_EQ(Text("lbSource"), "");
    EXPECT_EQ(Text("lbTarget"), "");
    EXPECT_FALSE(marker.ActiveSelf());
}

} // namespace
