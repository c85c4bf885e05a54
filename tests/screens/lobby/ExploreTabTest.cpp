// The explore tab and the profile popup: the slots' titles and status lines, the guild slot without a guild, the
// arena's free count that never goes below 0, the tab's own header, a tower clear, and the profile's sub-tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiLobbyProfilePopupWindow.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "screens/lobby/UiNickNameChangePopupWindow.h"
#include "screens/lobby/UiProfileTabs.h"
#include "screens/lobby/UiUtilHeader.h"
#include "tests/support/LobbyTestSupport.h"

namespace {

// The tests write the player's fields, open the explore tab or the profile popup through the root
// controller, and read back what the windows show. Explore opens the tab on each call, and SlotOf
// goes through it, so field changes have to come before the slot is fetched.
class ExploreTabTest : public lobby_test::LobbyTest {
protected:
    UiLobbyBodyExploreWindow& Explore() {
        Lobby();
        Root().OpenLobbyUi(UiLobbyTabType::EXPLORE);
        return *Root().UiLobbyBodyExploreWindow();
    }
    // Gives null when no slot has the mode. The parameterized test checks for that; other callers
    // dereference the result at once.
    UiExploerSlot* SlotOf(EXPLOER_TYPE mode) {
        for (UiExploerSlot* slot : Explore().Slots())
            if (slot->CurrentExploreState() == mode) return slot;
        return nullptr;
    }
    /// Each status line as "title|value".
    static std::vector<std::string> Lines(const UiExploerSlot& slot) {
        std::vector<std::string> lines;
        for (const auto& pair : slot.TextPairs())
            lines.push_back(pair.TextTitle->Text() + "|" + pair.TextSubText->Text());
        return lines;
    }
};

struct SlotCase {
    EXPLOER_TYPE mode;
    std::string title;
    std::vector<std::string> lines;
};

class ExploreSlots : public ExploreTabTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ExploreSlots, EachModeShowsItsTitleAndStatusThenABlankLine) {
    // A name made only of spaces counts as having no guild, so the guild slot reads as not joined.
    Player().guild_name = "  ";
    Player().infinite_tower_step = 6;
    // Three battles fought leave 2 free ones, so the daily allowance is 5. Likewise tower step 6
    // shows floor 7, the floor after the last one cleared.
    Player().today_arena_battle_count = 3;
    UiExploerSlot* slot = SlotOf(GetParam().mode);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Title()->Text(), GetParam().title);
    EXPECT_EQ(Lines(*slot), GetParam().lines);
}

// A line of just "|" is a text pair whose title and value are both empty. RAID and STORY have no
// title on their first line either, only the notice that they are in preparation.
INSTANTIATE_TEST_SUITE_P(Modes, ExploreSlots,
                         ::testing::Values(SlotCase{EXPLOER_TYPE::GUILD, "길드", {"길드|미가입", "|"}},
                                           SlotCase{EXPLOER_TYPE::INFINITE_TOWER, "무한의 탑", {"현재 층수|7 층", "|"}},
                                           SlotCase{EXPLOER_TYPE::ARENA, "결투장", {"남은 무료 아레나|2 회", "|"}},
                                           SlotCase{EXPLOER_TYPE::RAID, "레이드", {"|준비중", "|"}},
                                           SlotCase{EXPLOER_TYPE::STORY, "스토리 던전", {"|준비중", "|"}}));

TEST_F(ExploreTabTest, AJoinedGuildShowsItsNameAndTheFreeArenaCountStopsAtZero) {
    Player().guild_name = "새벽";
    // Eight battles against 5 free ones would give -3 without the lower limit.
    Player().today_arena_battle_count = 8;
    EXPECT_EQ(Lines(*SlotOf(EXPLOER_TYPE::GUILD)).front(), "길드|새벽");
    EXPECT_EQ(Lines(*SlotOf(EXPLOER_TYPE::ARENA)).front(), "남은 무료 아레나|0 회");
}

// The text functions are static and need no scene, so this is a plain test without the lobby
// fixture.
TEST(ExploreTexts, EachStatusKindHasItsTitleAndValueText) {
    using T = UiExploerSlot::TEXT_TYPE;
    // Each kind is asked for the value 3. The floor text prints the number as given, so the step
    // from cleared floor to current floor happens before this function is called. GUILD_NAME gives
    // an empty value because a number cannot supply the name.
    const std::vector<std::tuple<T, std::string, std::string>> cases{
        {T::NONE, "", ""},           {T::RANKIGN, "등수", "3등"},
        {T::GUILD_COUNT, "인원", "3/50 명"}, {T::GUILD_NAME, "길드", ""},
        {T::MONSTER, "몬스터", "고약한 드래곤"}, {T::RECOMMAND_POWER, "권장 전투력", "3"},
        {T::CURRENT_FLOOR, "현재 층수", "3 층"}, {T::ARENA_FREE_COUNT, "남은 무료 아레나", "3 회"}};
    for (const auto& [type, title, value] : cases) {
        EXPECT_EQ(UiExploerSlot::GetTextTypeToTitle(type), title);
        EXPECT_EQ(UiExploerSlot::GetTextTypeToSubText(type, 3), value);
    }
}

TEST_F(ExploreTabTest, TheTabShowsItsOwnHeaderUntilItQuits) {
    Explore();
    // Has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(UiUtil::CurrentHeaderData().has_value());
    EXPECT_EQ(UiUtil::CurrentHeaderData()->Title, "탐험");
    EXPECT_TRUE(Lobby().GetResourceHeader()->Owner().ActiveSelf());
    EXPECT_FALSE(Lobby().GetHeaderInfo()->Owner().ActiveSelf());
    Root().OpenLobbyUi(UiLobbyTabType::STAGE);
    // The explore tab's header data is expected to be gone only after the switch has settled.
    SettleWorld();
    EXPECT_FALSE(UiUtil::CurrentHeaderData().has_value());
    EXPECT_TRUE(Lobby().GetHeaderInfo()->Owner().ActiveSelf());
}

TEST_F(ExploreTabTest, ATowerClearRecordsTheFloorFoughtAndMovesToTheNext) {
    Player().infinite_tower_step = 2;
    Explore().ClearInfiniteTower();
    // With step 2 cleared the fight is on floor 3. Clearing it stores 3, and the current index,
    // one past the stored step, becomes 4.
    EXPECT_EQ(Player().infinite_tower_step, 3);
    EXPECT_EQ(UserManager::Instance().GetCurrentInfiniteTowerIndex(), 4);
}

TEST_F(ExploreTabTest, TheProfileAlwaysOpensOnItsStatsAndAnotherSubTabQuitsThePrevious) {
    Player().name = "모험가";
    Player().level = 12;
    Lobby();
    UiLobbyProfilePopupWindow& profile = *Root().UiLobbyProfilePopupWindow();
    profile.Open();
    ASSERT_NE(profile.CurrentWindow(), nullptr);
    EXPECT_EQ(profile.CurrentTabType(), UiLobbyProfilePopupWindow::TAB_TYPE::STAT);
    // Kept to compare against later: reopening the profile must lead back to this same window.
    UiBaseWindow* stats = profile.CurrentWindow();
    profile.OnClickTabButton(2);
    EXPECT_FALSE(stats->IsOpen(false));
    EXPECT_EQ(profile.CurrentWindow(), profile.UiProfileOptionWindow());
    // The option tab is the current one at this point, so the reopening shows that the last tab is
    // not remembered.
    profile.Quit();
    profile.Open();
    EXPECT_EQ(profile.CurrentWindow(), stats);
    EXPECT_TRUE(stats->IsOpen(false));
    EXPECT_FALSE(profile.UiProfileOptionWindow()->IsOpen(false));
    EXPECT_EQ(profile.Owner().Find("panel/textName")->GetComponent<engine::Label>()->Text(), "모험가");
    EXPECT_EQ(profile.Owner().Find("panel/textLevel")->GetComponent<engine::Label>()->Text(), "12");
    EXPECT_EQ(profile.Owner().Find("panel/textJob")->GetComponent<engine::Label>()->Text(), "전사");
}

TEST_F(ExploreTabTest, TheNewNameShowsOnTheProfileWhenTheNicknamePopupCloses) {
    Lobby();
    UiLobbyProfilePopupWindow& profile = *Root().UiLobbyProfilePopupWindow();
    profile.Open();
    profile.OnClickChangeName();
    UiNickNameChangePopupWindow* nickname = Root().UiNickNameChangePopupWindow();
    ASSERT_TRUE(nickname->IsOpen(false));
    // The name is written straight into the player, which by itself updates no label. Closing the
    // nickname popup is what has to refresh the profile below it.
    Player().name = "새 이름";
    nickname->Quit();
    EXPECT_EQ(profile.Owner().Find("panel/textName")->GetComponent<engine::Label>()->Text(), "새 이름");
}

} // namespace
