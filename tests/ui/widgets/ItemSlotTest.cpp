// The item slot from its template: count and enhance labels, frames and icons, clearing, and the press cycle with
// the long-press tooltip through real pointer events on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSimpleToolTip.h"

using namespace ui_test;

namespace {

// Loads the main scene, spawns an item slot from the UI pool onto its canvas and adds two click
// handlers that write to `clicks`. Presses go through the UI system at the slot's real screen
// position, so they have to hit the slot as a player's would.
class ItemSlotTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        MainUiController& root = LoadMainScene();
        engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab("UiItemSlot", root.MainCanvas());
        ASSERT_NE(spawned, nullptr);
        slot = spawned->Owner().GetComponent<UiItemSlot>();
        ASSERT_NE(slot, nullptr);
        slot->AddClickEvent([this] { clicks.push_back("first"); });
        slot->AddClickEvent([this] { clicks.push_back("second"); });
        driver.Frame();
    }
    // Worked out anew on each call, so it stays right after a test has moved or resized the slot.
    engine::Vector2 Centre() const {
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(*slot->GetTransform());
        return r.Center();
    }
    // Asks whether an instance exists before using it, so the check also works before any tooltip
    // has been made.
    bool TooltipOpen() const { return UiSimpleToolTip::IsInstance() && UiSimpleToolTip::Instance()->IsOpen(false); }
    /// Holds the pointer on the slot for `seconds` of frames, then releases it there (or beside it).
    void Hold(double seconds, bool releaseOutside = false) {
        // Press, move and release use the same pointer id, so they form one gesture. For a release
        // outside, the pointer is first moved to (5, 5), a point off the slot, so the slot sees it
        // leave before the button comes up.
        engine::UiSystem& system = engine::UiSystem::Get();
        system.PointerPress(1, Centre());
        driver.RunFor(seconds, 0.05);
        if (releaseOutside) system.PointerMove(1, {5, 5});
        system.PointerRelease(1, releaseOutside ? engine::Vector2{5, 5} : Centre());
    }

    UiItemSlot* slot = nullptr;
    std::vector<std::string> clicks;
};

// The text is compared only when the label is expected to be visible, so hidden cases leave it
// empty.
struct LabelCase {
    const char* name;
    int32_t value;
    bool shown;
    const char* text;
};

class CountLabelTest : public ItemSlotTest, public ::testing::WithParamInterface<LabelCase> {};

// A single item needs no number, so 2 is the lowest count shown. Large counts are written without
// separators, 12345 and not 12,345.
TEST_P(CountLabelTest, CountsBelowTwoAreHidden) {
    slot->SetCount(GetParam().value);
    EXPECT_EQ(slot->CountLabel()->Owner().ActiveSelf(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(slot->CountLabel()->Text(), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, CountLabelTest,
                         ::testing::Values(LabelCase{"Zero", 0, false, ""}, LabelCase{"One", 1, false, ""},
                                           LabelCase{"Two", 2, true, "2"}, LabelCase{"Many", 12345, true, "12345"}),
                         [](const auto& info) { return std::string(info.param.name); });

class EnhanceLabelTest : public ItemSlotTest, public ::testing::WithParamInterface<LabelCase> {};

// The number follows a plus sign and a space, so 3 reads "+ 3".
TEST_P(EnhanceLabelTest, ZeroIsHidden) {
    slot->SetEnhanceCount(GetParam().value);
    EXPECT_EQ(slot->EnhanceLabel()->Owner().ActiveSelf(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(slot->EnhanceLabel()->Text(), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Enhance, EnhanceLabelTest,
                         ::testing::Values(LabelCase{"Zero", 0, false, ""}, LabelCase{"Three", 3, true, "+ 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemSlotTest, FramesIconsAndTints) {
    // Grade 0 falls back to the frame of grade 1; other grades use their own number, as 5 does.
    slot->SetSlotImage(0);
    EXPECT_EQ(slot->SlotImage()->Sprite(), "ItemGradeBg/grade_1");
    slot->SetSlotImage(5);
    EXPECT_EQ(slot->SlotImage()->Sprite(), "ItemGradeBg/grade_5");
    // An unset slot and an empty icon are different states. The reset disables the icon image
    // altogether, while SetIconImage with no value enables it again with the "empty" sprite.
    slot->ResetSlotImage();
    EXPECT_FALSE(slot->IconImage()->Enabled());
    slot->SetIconImage(std::nullopt);
    EXPECT_TRUE(slot->IconImage()->Enabled());
    EXPECT_EQ(slot->IconImage()->Sprite(), "ItemGradeBg/empty");
    slot->SetIconImage(SPRITE_ATLAS_TYPE::CommonIcon, "diamond");
    EXPECT_EQ(slot->IconImage()->Sprite(), "CommonIcon/diamond");
    // The ban shows as a tint that takes red below 1, and SetNormalState has to return the colour
    // to full white.
    slot->SetBannedState();
    EXPECT_LT(slot->IconImage()->GetColor().r, 1);
    slot->SetNormalState();
    EXPECT_EQ(slot->IconImage()->GetColor(), engine::Color::White());
}

TEST_F(ItemSlotTest, ClearSlotRestoresTheCreationSizeAndCentredAnchors) {
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::DIAMOND, 0, 5));
    engine::RectTransform* rect = slot->GetTransform();
    // Stretches the slot across its parent, where a width of -10 means ten less than the parent's.
    // ClearSlot must reset the anchors as well as the size: only with both anchors at the centre
    // does the size 160 x 160 equal the rectangle itself.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetSizeDelta({-10, 300});
    slot->SetBannedState();
    slot->ClearSlot();
    EXPECT_EQ(rect->AnchorMin(), (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->AnchorMax(), (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->RectSize(), (engine::Vector2{160, 160}));
    EXPECT_EQ(slot->CachedReward().RewardType, REWARD_TYPE::NONE);
    EXPECT_FALSE(slot->IconImage()->Enabled());
    EXPECT_EQ(slot->IconImage()->Sprite(), "");
    EXPECT_EQ(slot->SlotImage()->Sprite(), "");
    EXPECT_EQ(slot->IconImage()->GetColor(), engine::Color::White());
    // The handlers are gone: a tap calls nothing.
    Hold(0.1);
    EXPECT_TRUE(clicks.empty());
}

// A hold length, the way it ends and what must come of it. The tooltip is checked while the
// pointer is still down, the clicks after the release.
struct PressCase {
    const char* name;
    double hold;
    bool releaseOutside;
    std::vector<std::string> clicks;
    bool tooltipWhileHeld;
};

class PressCycleTest : public ItemSlotTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressCycleTest, TapOrLongPress) {
    const PressCase& c = GetParam();
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::ITEM, 201, 2));
    // The steps of Hold are written out here because the tooltip has to be checked between the
    // press and the release.
    engine::UiSystem& system = engine::UiSystem::Get();
    system.PointerPress(1, Centre());
    driver.RunFor(c.hold, 0.05);
    EXPECT_EQ(TooltipOpen(), c.tooltipWhileHeld);
    if (c.releaseOutside) system.PointerMove(1, {5, 5});
    system.PointerRelease(1, c.releaseOutside ? engine::Vector2{5, 5} : Centre());
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(TooltipOpen()) << "the release or the exit closes the tooltip";
    // Both flags must be down however the press ended; one left standing would carry over into the
    // next press.
    EXPECT_FALSE(slot->IsPressed());
    EXPECT_FALSE(slot->IsLongPress());
}

// The watch checks at 0, 0.2, 0.4, 0.6 and 0.8 s: 0.6 - 3 x 0.2 is still above zero in single precision, so
// the tooltip comes at the fifth check, not the fourth.
INSTANTIATE_TEST_SUITE_P(
    Presses, PressCycleTest,
    ::testing::Values(PressCase{"QuickTapRunsTheHandlersInOrder", 0.1, false, {"first", "second"}, false},
                      PressCase{"ReleasedAtPointSevenIsStillATap", 0.7, false, {"first", "second"}, false},
                      PressCase{"HeldPastTheFifthCheckShowsTheTooltip", 0.85, false, {}, true},
                      PressCase{"LeavingTheSlotCancelsTheTap", 0.1, true, {}, false},
                      PressCase{"LeavingAfterTheTooltipClosesIt", 1.0, true, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemSlotTest, TheTooltipDescribesTheSlotsRewardAndAnEmptySlotShowsNone) {
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::STAT_POINT, 0, 3));
    engine::UiSystem::Get().PointerPress(1, Centre());
    // 0.85 s goes just past the watch's fifth check at 0.8 s, when the tooltip opens.
    driver.RunFor(0.85, 0.05);
    ASSERT_TRUE(TooltipOpen());
    EXPECT_EQ(UiSimpleToolTip::Instance()->Text()->Text(), "스테이터스를 올리는데 사용이 가능하다.");
    engine::UiSystem::Get().PointerRelease(1, Centre());

    slot->ClearSlot();
    // ClearSlot removed the two handlers from the set-up, so a new one is added to prove that the
    // press itself is swallowed. Without it, `clicks` would stay empty in any case.
    slot->AddClickEvent([this] { clicks.push_back("after clear"); });
    engine::UiSystem::Get().PointerPress(1, Centre());
    driver.RunFor(1.2, 0.05);
    EXPECT_FALSE(TooltipOpen());
    engine::UiSystem::Get().PointerRelease(1, Centre());
    EXPECT_TRUE(clicks.empty()) << "the long press still ends the tap, with nothing to show";
}

// The first hold opens the tooltip and ends off the slot, so the long press has to be reset on
// leaving. If it were still set, the short tap that follows would be taken for its end and the
// handlers would not run.
TEST_F(ItemSlotTest, ALongPressEndedByLeavingDoesNotSwallowTheNextTap) {
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::DIAMOND, 0, 3));
    Hold(1.0, true);
    EXPECT_TRUE(clicks.empty());
    Hold(0.1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));
}

// The pointer is never released. At 0.3 s the watch has made its checks at 0 and 0.2 s; had it
// survived the deactivation, the further 1.0 s would carry it past 0.8 s and open the tooltip.
TEST_F(ItemSlotTest, DeactivatingTheSlotStopsTheWatch) {
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::DIAMOND, 0, 3));
    engine::UiSystem::Get().PointerPress(1, Centre());
    driver.RunFor(0.3, 0.05);
    slot->SetViewActive(false);
    slot->SetViewActive(true);
    driver.RunFor(1.0, 0.05);
    EXPECT_FALSE(TooltipOpen());
}

} // namespace
