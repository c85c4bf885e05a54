// The quick-slot columns: unfolded in portrait and folded in landscape two frames after the change, the fold button
// until the next rotation, an inactive column that only measures; and the rotate slot's lock texts.
#include <gtest/gtest.h>

#include "core/platform/OrientationManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "tests/support/LobbyTestSupport.h"
#include "screens/lobby/UiQuickSlot.h"

namespace {

// Turns the screen by setting its size, runs frames, and compares the left column's state with the
// real heights of its mask and background. A column applies a new state only after two
// end-of-frames, so each test must run frames between a change and its check. The rotate slot is
// tested through its label and OrientationManager, and the base slot through a small counting
// subclass.
class QuickSlotTest : public lobby_test::LobbyTest {
protected:
    // The screen size is set through a static call and outlives the test, so portrait is restored
    // here, before the base fixture is torn down.
    void TearDown() override {
        engine::ScreenSize::Set(1080, 1920);
        LobbyTest::TearDown();
    }
    UiQuickSlotScroll& Left() { return *Lobby().GetLeftQuickSlotScroll(); }
    float MaskHeight() {
        return Lobby().Owner().Find("objectQuickSlotGroup/leftQuickSlot/leftQuickSlotMask")->GetComponent<engine::RectTransform>()->RectSize().y;
    }
    float BgHeight() {
        return Lobby().Owner().Find("objectQuickSlotGroup/leftQuickSlot/leftQuickSlotBg")->GetComponent<engine::RectTransform>()->RectSize().y;
    }
    // Four frames are more than the two end-of-frames a column needs, so the new state is already
    // applied on return.
    void Rotate(int width, int height) {
        engine::ScreenSize::Set(width, height);
        driver.Frames(4);
    }
};

TEST_F(QuickSlotTest, TheColumnFollowsTheOrientationAndTheButtonUntilTheNextRotation) {
    engine::ScreenSize::Set(1080, 1920);
    UiQuickSlotScroll& column = Left();
    driver.Frames(3);
    // Three slots of 110 with 10 between: the mask unfolds to 350 and the background keeps its margin (+30).
    EXPECT_FLOAT_EQ(column.FoldedMaskHeight(), 230);
    EXPECT_FLOAT_EQ(column.ExpandedMaskHeight(), 350);
    // The mask grows by 350 - 230 = 120, and 300 + 120 + 30 gives the 450 that the laid-out
    // background must show below.
    EXPECT_FLOAT_EQ(column.ExpandedBgHeight(), 300 + 350 - 230 + 30);
    EXPECT_EQ(column.CurrentState(), UiQuickSlotScroll::STATE_TYPE::EXPAND);
    EXPECT_FLOAT_EQ(MaskHeight(), 350);
    EXPECT_FLOAT_EQ(BgHeight(), 450);

    Rotate(1920, 1080);
    EXPECT_EQ(column.CurrentState(), UiQuickSlotScroll::STATE_TYPE::FOLD);
    EXPECT_FLOAT_EQ(MaskHeight(), 230);

    column.OnClickExpand();
    EXPECT_EQ(column.CurrentState(), UiQuickSlotScroll::STATE_TYPE::FOLD) << "applied two end-of-frames later";
    driver.Frames(3);
    EXPECT_EQ(column.CurrentState(), UiQuickSlotScroll::STATE_TYPE::EXPAND) << "the button overrides";

    // Two turns are needed. Portrait unfolds the column anyway, so only the return to landscape
    // can tell whether the button's override is gone.
    Rotate(1080, 1920);
    Rotate(1920, 1080);
    EXPECT_EQ(column.CurrentState(), UiQuickSlotScroll::STATE_TYPE::FOLD) << "until the next rotation";
}

TEST_F(QuickSlotTest, AnInactiveColumnChangesNothingUntilItIsShownAgain) {
    engine::ScreenSize::Set(1920, 1080);
    UiQuickSlotScroll& column = Left();
    driver.Frames(3);
    ASSERT_EQ(column.CurrentState(), UiQuickSlotScroll::STATE_TYPE::FOLD);
    Lobby().SetEnableQuickSlot(false);
    // The request reaches a hidden column, which must still be folded after the frames in which an
    // active one would have unfolded.
    column.SetState(UiQuickSlotScroll::STATE_TYPE::EXPAND);
    driver.Frames(3);
    EXPECT_EQ(column.CurrentState(), UiQuickSlotScroll::STATE_TYPE::FOLD);
    // The screen turns while the column is hidden, so the state after showing it has to come from
    // the current size and not from a rotation it saw.
    engine::ScreenSize::Set(1080, 1920);
    Lobby().SetEnableQuickSlot(true);
    driver.Frames(3);
    EXPECT_EQ(column.CurrentState(), UiQuickSlotScroll::STATE_TYPE::EXPAND) << "shown again, the orientation decides";
}

TEST_F(QuickSlotTest, TheRotateSlotLocksTheCurrentOrientationAndUnlocksAgain) {
    engine::ScreenSize::Set(1080, 1920);
    engine::SceneObject* node = Lobby().Owner().Find("objectQuickSlotGroup/rightQuickSlot/rightQuickSlotMask/rightQuickSlotContents/rightQuickSlot3");
    ASSERT_NE(node, nullptr);
    auto* rotate = node->GetComponent<UiRotateQuickSlot>();
    ASSERT_NE(rotate, nullptr);
    driver.Frame();
    engine::Label* state = node->Find("rightQuickSlot3State")->GetComponent<engine::Label>();
    EXPECT_EQ(state->Text(), "자동");
    // Each tap toggles between automatic and a lock on the orientation of that moment. This is why
    // the screen is turned while unlocked, before the third tap gives "가로".
    rotate->OnClickButton();
    EXPECT_EQ(OrientationManager::Instance().GetOrientationState(), ORIENTATION_STATE::PORTRAIT_LOCK);
    EXPECT_EQ(state->Text(), "세로");
    rotate->OnClickButton();
    EXPECT_EQ(state->Text(), "자동");
    engine::ScreenSize::Set(1920, 1080);
    rotate->OnClickButton();
    EXPECT_EQ(state->Text(), "가로");
}

TEST_F(QuickSlotTest, ASlotWithoutAKindIgnoresTaps) {
    // Counts the calls that get through OnClickButton to Action. A fresh slot has no kind yet, so
    // the first tap must stop before Action; after SetSlotType the same tap reaches it.
    struct Counting : UiQuickSlot {
        int actions = 0;
        void Action() override { ++actions; }
    };
    Counting slot;
    slot.OnClickButton();
    EXPECT_EQ(slot.actions, 0);
    slot.SetSlotType(QUICK_SLOT_TYPE::MAIL);
    slot.OnClickButton();
    EXPECT_EQ(slot.actions, 1);
}

} // namespace
