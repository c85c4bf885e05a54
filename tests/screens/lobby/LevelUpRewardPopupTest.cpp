// The level-up popup: its rows of raised caps and stat points, cleared between two level-ups, and the stat console
// shown in their place.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "tests/support/SharedUiTestSupport.h"

using namespace ui_test;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// One level-up and the rows it must give, as description and result in display order. The stat
// points are handed to the popup and shown as given; they are not worked out from the two levels.
struct LevelUpCase {
    const char* name;
    int32_t from;
    int32_t to;
    int32_t statPoint;
    Rows rows;
};

// Serves both the parameterized test and the plain TEST_F tests below. GetParam may be called only
// in the former, as GoogleTest aborts on it when no parameter is set.
class LevelUpRowsTest : public SharedUiTest, public ::testing::WithParamInterface<LevelUpCase> {
protected:
    void SetUp() override {
        // The shared setup has to run before the main scene is loaded. The root is fetched anew
        // for each test.
        SharedUiTest::SetUp();
        root = &LoadMainScene();
    }
    // The texts are copied into strings, so the result stays valid after the popup clears its row
    // slots.
    static Rows Shown(const UiLobbyLevelUpRewardPopupWindow& popup) {
        Rows out;
        for (const auto& row : popup.RewardSlots())
            out.emplace_back(std::string(row->Description()), std::string(row->Result()));
        return out;
    }
    MainUiController* root = nullptr;
};

TEST_P(LevelUpRowsTest, RowsInOrder) {
    UiLobbyLevelUpRewardPopupWindow* popup = root->UiLobbyLevelUpRewardPopupWindow();
    ASSERT_NE(popup, nullptr);
    // The popup is announced as opening before it is filled, and the other tests keep the same
    // order.
    popup->AddOpenEvent();
    popup->FillLevelUp(GetParam().from, GetParam().to, GetParam().statPoint);
    // Comparing whole lists also catches a surplus row or a changed order, not just a missing
    // text.
    EXPECT_EQ(Shown(*popup), GetParam().rows);
    EXPECT_EQ(popup->Owner().Find("panel/titleRow/textTitleCurrLevel")->GetComponent<engine::Label>()->Text(),
              std::to_string(GetParam().to));
    EXPECT_EQ(popup->Owner().Find("panel/levelRow/textPrevLevel")->GetComponent<engine::Label>()->Text(),
              std::to_string(GetParam().from));
}

// Going from 3 to 11 passes 5 and 10, which gives 2 extra hours and 2 extra hunts, yet the caps
// appear once with their final value of 30. From 20 to 21 no such step is passed, so only the
// points remain. At 80 the caps reach 100, and at 85 their rows drop out because they rise no
// further.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelUpRowsTest,
    ::testing::Values(
        LevelUpCase{"NineteenToTwenty", 19, 20, 5,
                    {{"방치 보상 최대", "1시간 추가"}, {"장비 숙련도 최대 레벨", "LV 40"}, {"스킬 최대 레벨", "LV 40"},
                     {"빠른사냥 횟수", "1회 추가"}, {"스탯 포인트", "+5 획득"}}},
        LevelUpCase{"TwentyToTwentyOneOnlyPoints", 20, 21, 5, {{"스탯 포인트", "+5 획득"}}},
        LevelUpCase{"SeveralStepsAtOnce", 3, 11, 40,
                    {{"방치 보상 최대", "2시간 추가"}, {"장비 숙련도 최대 레벨", "LV 30"}, {"스킬 최대 레벨", "LV 30"},
                     {"빠른사냥 횟수", "2회 추가"}, {"스탯 포인트", "+40 획득"}}},
        LevelUpCase{"ToEightyTheCapsAreAHundred", 79, 80, 5,
                    {{"방치 보상 최대", "1시간 추가"}, {"장비 숙련도 최대 레벨", "LV 100"}, {"스킬 최대 레벨", "LV 100"},
                     {"빠른사냥 횟수", "1회 추가"}, {"스탯 포인트", "+5 획득"}}},
        LevelUpCase{"ToEightyFiveNoCapRows", 84, 85, 5,
                    {{"방치 보상 최대", "1시간 추가"}, {"빠른사냥 횟수", "1회 추가"}, {"스탯 포인트", "+5 획득"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelUpRowsTest, AnEarlierLevelUpsRowsNeverShowUnderANewTitle) {
    UiLobbyLevelUpRewardPopupWindow* popup = root->UiLobbyLevelUpRewardPopupWindow();
    popup->AddOpenEvent();
    popup->FillLevelUp(19, 20, 5);
    popup->Owner().Find("panel/buttonRow/buttonOk")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(popup->IsOpen(false));
    EXPECT_TRUE(popup->RewardSlots().empty()) << "closing without the stat console clears the rows";

    // The same popup is used again. Had the five rows of the first level-up been kept, they would
    // stand above the single row expected here.
    popup->AddOpenEvent();
    popup->FillLevelUp(20, 21, 5);
    EXPECT_EQ(Shown(*popup), (Rows{{"스탯 포인트", "+5 획득"}}));
}

TEST_F(LevelUpRowsTest, TheStatButtonShowsTheConsoleInPlaceOfTheRows) {
    UiLobbyLevelUpRewardPopupWindow* popup = root->UiLobbyLevelUpRewardPopupWindow();
    popup->AddOpenEvent();
    popup->FillLevelUp(19, 20, 5);
    engine::SceneObject* console = popup->Owner().Find("panel/statConsole");
    engine::SceneObject* button = popup->Owner().Find("panel/buttonRow/statConsoleButton");
    EXPECT_FALSE(console->ActiveSelf());
    EXPECT_TRUE(button->ActiveSelf());
    button->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(console->ActiveSelf());
    EXPECT_FALSE(button->ActiveSelf());
    // The rows are cleared as soon as the console takes their place, although the popup itself
    // stays open.
    EXPECT_TRUE(popup->RewardSlots().empty());
    EXPECT_TRUE(popup->IsOpen(false));
    // Closes while the console is showing, so the next opening has to hide it again and bring back
    // its button.
    popup->Quit();
    popup->Open();
    EXPECT_FALSE(console->ActiveSelf()) << "each opening starts with the rows' view";
    EXPECT_TRUE(button->ActiveSelf());
}

} // namespace
