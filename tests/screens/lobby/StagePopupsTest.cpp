// The stage tab's popups: the quick battle's count and price by level and purchases, a free price row, the
// advert preview of three hours, the idle timer's cap, and a quick battle reply that applies its price at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/IdleArenaTables.h"
#include "engine/ui/Label.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "player/store/PlayerTypes.h"
#include "tests/support/LobbyTestSupport.h"
#include "screens/lobby/UiStagePopups.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiItemSlot.h"

namespace {

// Sets up the player record, opens a popup from the root controller and reads its labels back. The
// record has to be filled before Open(), because that is when count and price are worked out. The
// purchase test passes a hand-made reply to the popup's handler, and the advert and idle popups
// are checked against the rates of stage 1. The timer text is a static function and is tested
// without the lobby.
class StagePopupsTest : public lobby_test::LobbyTest {
protected:
    // Lobby() is called for its effect and its result is dropped; the popup is taken from the root
    // only after that.
    UiStageQuickBattlePopupWindow& QuickBattle() {
        Lobby();
        return *Root().UiStageQuickBattlePopupWindow();
    }
    std::string CostText(UiStageQuickBattlePopupWindow& popup) {
        return popup.CostSlot()->Owner().Find("lableCostText")->GetComponent<engine::Label>()->Text();
    }
};

struct QuickCase {
    int32_t level;
    int32_t bought;
    int32_t remain;
    std::string price;
};

class QuickBattleCounts : public StagePopupsTest, public ::testing::WithParamInterface<QuickCase> {};

// The daily cap in these rows fits level / 5 + 1 with a ceiling of 10: level 44 gives 9, so 3
// bought leave 6. Level 60 stays at 10, so 12 bought leave -2; the count is not clamped at zero.
TEST_P(QuickBattleCounts, TheCapFollowsTheLevelAndThePriceTheDaysPurchases) {
    const QuickCase& c = GetParam();
    Player().level = c.level;
    Player().today_idle_reward_pack_receive_count = c.bought;
    Player().diamond = 100000;
    UiStageQuickBattlePopupWindow& popup = QuickBattle();
    popup.Open();
    EXPECT_EQ(popup.GetRemainCount(), c.remain);
    EXPECT_EQ(popup.RemainCountLabel()->Text(), "오늘 남은 횟수 : " + std::to_string(c.remain));
    // The price belongs to the next purchase: with 3 bought it is row 4, 50 x 3 = 150. With 12
    // bought it stays on row 10, which is 450.
    EXPECT_EQ(CostText(popup), c.price);
}

// Row n of the sample price table costs 50 x (n - 1) diamonds (row 1's 0 leaves the price blank); the 10th and
// later purchases pay row 10.
INSTANTIATE_TEST_SUITE_P(Levels, QuickBattleCounts,
                         ::testing::Values(QuickCase{4, 0, 1, "0"}, QuickCase{5, 1, 1, "50"},
                                           QuickCase{45, 9, 1, "450"}, QuickCase{60, 12, -2, "450"},
                                           QuickCase{44, 3, 6, "150"}));

TEST_F(StagePopupsTest, APriceRowWithoutCostsShowsThePackAsFree) {
    UiStageQuickBattlePopupWindow& popup = QuickBattle();
    // Only the count is filled in, and the cost list stays empty. That is a different case from a
    // row whose cost is 0, which shows "0" and not the free text.
    IdleRewardPackCostTable_IdleRewardPackCostData row;
    row.count = 3;
    popup.SetCost(row);
    EXPECT_EQ(CostText(popup), "무료");
}

TEST_F(StagePopupsTest, NoQuickBattleLeftSendsNothingAndKeepsTheCount) {
    // Level 4 allows one quick battle a day and one is already used, so the click finds none left.
    Player().level = 4;
    Player().today_idle_reward_pack_receive_count = 1;
    UiStageQuickBattlePopupWindow& popup = QuickBattle();
    popup.Open();
    popup.OnClickReceive();
    EXPECT_EQ(Player().today_idle_reward_pack_receive_count, 1);
    EXPECT_EQ(popup.RemainCountLabel()->Text(), "오늘 남은 횟수 : 0");
}

TEST_F(StagePopupsTest, APurchaseAppliesItsRewardsItsPriceAndTheNextPriceAtOnce) {
    Player().level = 20;
    Player().diamond = 1000;
    Player().red_gold = 10;
    UiStageQuickBattlePopupWindow& popup = QuickBattle();
    popup.Open();
    NetReceiveIdleRewardPack reply;
    reply.resultCode = 1;
    // Rewards are amounts to add (10 + 500 = 510), while player properties are new totals sent as
    // strings, so "950" replaces the 1000 diamonds.
    reply.rewardInfoList.push_back(NetRewardInfo{static_cast<int32_t>(REWARD_TYPE::RED_GOLD), 0, 500});
    reply.updatedPlayerPropertyList.push_back(
        NetIntStringPairInfo{static_cast<int32_t>(PLAYER_PROPERTY_TYPE::diamond), "950"});
    popup.OnReceiveIdleRewardPack(reply);
    EXPECT_EQ(Player().today_idle_reward_pack_receive_count, 1);
    EXPECT_EQ(Player().red_gold, 510);
    EXPECT_EQ(Player().diamond, 950) << "the price taken on the server shows now, not at the next snapshot";
    EXPECT_EQ(CostText(popup), "50");
    // Level 20 allows five a day, and the purchase just counted leaves four. The price above has
    // moved to row 2 for the same reason.
    EXPECT_EQ(popup.RemainCountLabel()->Text(), "오늘 남은 횟수 : 4");

    // The same reply is used again with its reward still in the list, so the result code alone has
    // to stop it from being applied.
    reply.resultCode = 0;
    popup.OnReceiveIdleRewardPack(reply);
    EXPECT_EQ(Player().today_idle_reward_pack_receive_count, 1) << "a refusal changes nothing";
}

TEST_F(StagePopupsTest, TheAdvertPreviewIsThreeHoursOfTheStagesIdleRates) {
    Lobby();
    UiStageAdRewardPopupWindow& popup = *Root().UiStageAdRewardPopupWindow();
    popup.SetAdsReward(1);
    popup.SetAdsReward(1);  // again: the preview is replaced, not added to
    std::vector<std::pair<REWARD_TYPE, int32_t>> preview;
    // Reduced to pairs of type and amount so that the whole preview, its order included, is
    // compared at once. Three hours are 180 minutes, so 12 gold a minute gives 2160.
    for (const Reward& r : popup.AdRewards()) preview.emplace_back(r.RewardType, r.Amount);
    EXPECT_EQ(preview, (std::vector<std::pair<REWARD_TYPE, int32_t>>{
                           {REWARD_TYPE::RED_GOLD, 12 * 180}, {REWARD_TYPE::EXP, 6 * 180}, {REWARD_TYPE::SKILL_POINT, 180}}));
    EXPECT_EQ(popup.ItemSlots().size(), 3u);
}

TEST(IdleRewardTimer, ShowsTheBuiltUpTimeUpToTheCap) {
    struct Case {
        TimeSpan elapsed;
        int32_t cap;
        std::string text;
        bool capped;
    };
    // 3725 seconds are 1 h 2 min 5 s. Exactly 180 minutes under a cap of 180 is not yet capped;
    // half a minute more is, and the text then stays at the cap.
    for (const Case& c : std::vector<Case>{{TimeSpan::FromSeconds(3725), 180, "01:02:05", false},
                                           {TimeSpan::FromMinutes(180), 180, "03:00:00", false},
                                           {TimeSpan::FromMinutes(180.5), 180, "03:00:00", true},
                                           {TimeSpan::FromMinutes(5000), 240, "04:00:00", true}}) {
        bool capped = false;
        EXPECT_EQ(UiLobbyIdleRewardPopupWindow::TimerText(c.elapsed, c.cap, &capped), c.text);
        EXPECT_EQ(capped, c.capped) << c.text;
    }
}

TEST_F(StagePopupsTest, TheIdlePopupShowsTheStagesRatesPerMinute) {
    Lobby();
    UiLobbyIdleRewardPopupWindow& popup = *Root().UiLobbyIdleRewardPopupWindow();
    popup.Open();
    popup.SetIdleRewardTimer(Noon().AddMinutes(-30), 1);
    EXPECT_EQ(popup.GoldLabel()->Text(), "+12/m") << "the stage's gold income has its rate";
    EXPECT_EQ(popup.ExpLabel()->Text(), "+6/m");
    EXPECT_EQ(popup.SkillPointLabel()->Text(), "+1/m");
    driver.Frame();
    // A search that may match only at position 0 tests the start of the text. The seconds are left
    // open because the clock can move on before the label is read.
    EXPECT_EQ(popup.TimerLabel()->Text().rfind("00:30:", 0), 0u) << popup.TimerLabel()->Text();
}

} // namespace
