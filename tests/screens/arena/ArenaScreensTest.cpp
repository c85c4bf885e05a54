// The arena screens: rank rows and medals, the ranking pages and their lock, the own row with and without a rank,
// today's record from the server's fights, the opponent pages, the battle price check and start, the history
// cells and the reward bands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time/TimeManager.h"
#include "data/enums/ResultCode.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "ui/util/UiUtil.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetArenaRequests.h"
#include "net/requests/NetRequestWatch.h"
#include "screens/arena/UiArenaHistoryPopupWindow.h"
#include "screens/arena/UiArenaRankPopupWindow.h"
#include "screens/arena/UiArenaRankSlot.h"
#include "screens/arena/UiArenaRewardPopupWindow.h"
#include "screens/arena/UiArenaTryPopupWindow.h"
#include "tests/support/QuestScreenFixture.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/widgets/UiPage.h"

namespace {

// Drives the arena windows as a session would: it opens them under the fixture's UI root, hands
// replies built here to their receive methods, presses buttons, and reads back the texts, sprites
// and rows. Rank and Try open their window on first use, while Entry, Opponents and Fight build
// the reply data. Pid 7001 stands for the player throughout. Player() and UserManager are state
// shared with the windows, so a test sets the day's battle count or diamonds before the call that
// reads them.
class ArenaScreensTest : public quest_test::QuestScreenTest {
protected:
    // An open window is returned as it is, so a second call does not reopen it and lose what an
    // earlier reply put there.
    UiArenaRankPopupWindow& Rank() {
        UiArenaRankPopupWindow* rank = Root().UiArenaRankPopupWindow();
        EXPECT_NE(rank, nullptr);
        if (!rank->IsOpen(false)) rank->Open();
        return *rank;
    }
    UiArenaTryPopupWindow& Try() {
        UiArenaTryPopupWindow* popup = Root().UiArenaTryPopupWindow();
        if (!popup->IsOpen(false)) popup->Open();
        return *popup;
    }
    static NetArenaRankData Entry(const std::string& name, int score) {
        NetArenaRankData entry;
        entry.name = name;
        entry.score = score;
        entry.battle_point = 1000 + score;
        entry.job = 1;
        return entry;
    }
    /// Fills `reply` with `count` opponents with pids 100, 101, ...
    static void Opponents(NetGetArenaTargetList& reply, int count) {
        reply.resultCode = 1;
        // The four lists are parallel: index i describes one opponent in each of them. For i = 2
        // that is pid 102 at level 7, ranking 3, score 998 and battle point 502.
        for (int i = 0; i < count; ++i) {
            NetPlayerSnapshotData snapshot;
            snapshot.pid = 100 + i;
            snapshot.name = "상대" + std::to_string(i);
            snapshot.level = 5 + i;
            reply.playerSnapshotList.push_back(snapshot);
            reply.rankingList.push_back(i + 1);
            reply.scoreList.push_back(1000 - i);
            reply.battlePointList.push_back(500 + i);
        }
    }
    static NetArenaHistoryData Fight(int64_t attacker, int64_t defender, int win, DateTime when) {
        NetArenaHistoryData fight;
        fight.attacker_pid = attacker;
        fight.defender_pid = defender;
        // The other side's name carries markup, so a test can tell whether the name reaches the
        // label as typed.
        fight.attacker_name = attacker == 7001 ? "나" : "<color=red>남</color>";
        fight.defender_name = defender == 7001 ? "나" : "<color=red>남</color>";
        // The flag is told from the attacker's side: 1 means the attacker won, so a fight with
        // 7001 as defender and flag 1 is a loss for the player.
        fight.win_flag = win;
        fight.reg_date = when;
        return fight;
    }
};

TEST_F(ArenaScreensTest, RanksOneToThreeShowTheirMedalAndNoRankShowsADash) {
    UiArenaRankSlot* row = Rank().MyRankSlot();
    ASSERT_NE(row, nullptr);
    const std::vector<std::tuple<int, std::string, std::string>> cases{
        {0, "-", ""}, {1, "", "Lobby/img_pvp_1st"}, {2, "", "Lobby/img_pvp_2st"}, {3, "", "Lobby/img_pvp_3st"}, {4, "4", ""},
        {27, "27", ""}};
    // The same row takes the ranks one after another, so stale content would show: going from 3 to
    // 4 must clear the medal and bring back the number.
    for (const auto& [rank, text, medal] : cases) {
        row->SetRank(rank);
        EXPECT_EQ(row->RankText(), text) << rank;
        EXPECT_EQ(row->RankSprite(), medal) << rank;
    }
    row->SetScore(0);
    EXPECT_EQ(row->ScoreText(), "-");
    row->SetScore(1020);
    EXPECT_EQ(row->ScoreText(), "1020");
}

TEST_F(ArenaScreensTest, PageThreeOfTheRankingCarriesRanks21To30) {
    UiArenaRankPopupWindow& rank = Rank();
    NetGetArenaRankList reply;
    reply.page = 3;
    reply.totalPage = 5;
    // A page holds ten ranks and an entry's rank comes from its place, not from its data: page 3
    // starts at (3 - 1) * 10 + 1 = 21 and its tenth entry is 30.
    for (int i = 0; i < 10; ++i) reply.list.push_back(Entry("<b>선수</b>" + std::to_string(i), 900 - i));
    rank.OnReceiveArenaRankList(reply);
    ASSERT_EQ(rank.Rows().size(), 10u);
    EXPECT_EQ(rank.Rows().front()->RankText(), "21");
    EXPECT_EQ(rank.Rows().back()->RankText(), "30");
    // Another player's name reaches the label as typed.
    EXPECT_EQ(rank.Rows().front()->NickName(), "<b>선수</b>0");
    EXPECT_EQ(rank.PageHandler()->CurrentPage(), 3);
    // A request that got no reply keeps the page.
    NetGetArenaRankList failed;
    // Only the error is set, so the list is empty; taking it for a real page would wipe the ten
    // rows.
    failed.netError = "time-out";
    rank.OnReceiveArenaRankList(failed);
    EXPECT_EQ(rank.Rows().size(), 10u);
}

TEST_F(ArenaScreensTest, TwoPagePressesWithinHalfASecondSendOneRequest) {
    UiArenaRankPopupWindow& rank = Rank();
    // Counted from here, since opening the window may already have left requests waiting.
    const size_t before = NetRequestWatch::Instance().WaitingCount();
    rank.OnChangePage(2);
    rank.OnChangePage(3);
    EXPECT_EQ(NetRequestWatch::Instance().WaitingCount(), before + 1);
    EXPECT_TRUE(rank.IsPageLocked());
    // 40 frames of 0.02 seconds make 0.8 seconds, enough to outlast the half-second lock.
    for (int i = 0; i < 40; ++i) driver.Frame(0.02);
    EXPECT_FALSE(rank.IsPageLocked());
    // Counted again, as waiting requests may have come or gone during those frames.
    const size_t after = NetRequestWatch::Instance().WaitingCount();
    rank.OnChangePage(3);
    EXPECT_EQ(NetRequestWatch::Instance().WaitingCount(), after + 1);
    // The press just above locked the pages again, and no frame has run since, so it is closing
    // the window that releases the lock.
    rank.Quit();
    EXPECT_FALSE(rank.IsPageLocked());
}

TEST_F(ArenaScreensTest, TheOwnRowShowsTheServersRankOrDashesWithoutAnEntry) {
    Player().name = "모험가";
    Player().level = 12;
    UiArenaRankPopupWindow& rank = Rank();
    NetGetMyArenaRankingAndScore missing;
    // This refusal is an answer in itself: the player has no arena entry yet. The row is then
    // filled from the local player, with dashes for rank and score.
    missing.resultCode = static_cast<int32_t>(RESULT_CODE::ERR_NOT_EXIST);
    rank.OnReceiveArenaMyRank(missing);
    // The reference stays in use across the later replies, which must update this same row.
    UiArenaRankSlot& row = *rank.MyRankSlot();
    EXPECT_EQ(row.NickName(), "모험가");
    EXPECT_EQ(row.LevelText(), "Lv. 12");
    EXPECT_EQ(row.RankText(), "-");
    EXPECT_EQ(row.ScoreText(), "-");
    EXPECT_EQ(row.BattlePointText(), std::to_string(UserManager::Instance().BattlePoint()));

    NetGetMyArenaRankingAndScore ranked;
    ranked.resultCode = 1;
    ranked.ranking = 7;
    ranked.score = 1040;
    ranked.playerSnapshot.name = "모험가";
    ranked.playerSnapshot.level = 12;
    rank.OnReceiveArenaMyRank(ranked);
    EXPECT_EQ(row.RankText(), "7");
    EXPECT_EQ(row.ScoreText(), "1040");
    // Any other refusal leaves the row as it was.
    NetGetMyArenaRankingAndScore refused;
    // The ranking in this reply is left at its default, so a window that ignored the result code
    // would overwrite the 7.
    refused.resultCode = 3;
    rank.OnReceiveArenaMyRank(refused);
    EXPECT_EQ(row.RankText(), "7");
}

// Wins are counted from the history, and losses are what remains of the day's battle count: two
// attacks won today out of 5 battles give 5 - 2 = 3 losses, although the list itself holds fewer
// defeats. Going back one to four hours from noon stays within the same day, while AddDays(-1)
// falls outside it.
TEST_F(ArenaScreensTest, TodaysRecordCountsTheServersFightsSoItSurvivesAReload) {
    Player().today_arena_battle_count = 5;
    UiArenaRankPopupWindow& rank = Rank();
    NetGetArenaHistoryList history;
    history.resultCode = 1;
    history.list = {Fight(7001, 8, 1, Noon().AddHours(-1)), Fight(7001, 9, 1, Noon().AddHours(-2)),
                    Fight(7001, 8, 0, Noon().AddHours(-3)), Fight(8, 7001, 1, Noon().AddHours(-4)),
                    // Yesterday's win is not today's.
                    Fight(7001, 8, 1, Noon().AddDays(-1))};
    rank.OnReceiveArenaHistory(history);
    EXPECT_EQ(rank.WinRateText(), "5 전 2승 3 패");
    // The count goes up before the win is added, because losses are derived from it: 6 - 3 leaves
    // 3, whereas the old count would give 2.
    Player().today_arena_battle_count = 6;
    rank.UpdateWinRate(true);
    EXPECT_EQ(rank.WinRateText(), "6 전 3승 3 패");
}

TEST_F(ArenaScreensTest, TwelveOpponentsMakeTwoPagesAndTenMakeOne) {
    // No opponents still make one page, so the page display has no zero to handle.
    EXPECT_EQ(UiArenaTryPopupWindow::PageCount(0), 1);
    EXPECT_EQ(UiArenaTryPopupWindow::PageCount(10), 1);
    EXPECT_EQ(UiArenaTryPopupWindow::PageCount(12), 2);
    UiArenaTryPopupWindow& popup = Try();
    NetGetArenaTargetList twelve;
    Opponents(twelve, 12);
    popup.OnReceiveGetArenaTargetList(twelve);
    ASSERT_EQ(popup.Rows().size(), 10u);
    // Each row goes on top: the page's last opponent is listed first.
    EXPECT_EQ(popup.Rows().front()->NickName(), "상대9");
    popup.OnChangePage(2);
    // Page 2 holds what is left after the first ten, 12 - 10 = 2, again with the last of them in
    // front.
    ASSERT_EQ(popup.Rows().size(), 2u);
    EXPECT_EQ(popup.Rows().front()->NickName(), "상대11");
}

TEST_F(ArenaScreensTest, ListsOfUnequalLengthGiveOnlyTheOpponentsEveryListNames) {
    UiArenaTryPopupWindow& popup = Try();
    NetGetArenaTargetList reply;
    Opponents(reply, 3);
    // Leaves three snapshots, rankings and battle points against two scores. The shortest list
    // sets the count, so no opponent is shown with a value missing.
    reply.scoreList.pop_back();
    popup.OnReceiveGetArenaTargetList(reply);
    EXPECT_EQ(popup.Opponents().size(), 2u);
}

TEST_F(ArenaScreensTest, AFreeBattleStartsAtOnceAgainstTheKeptCopy) {
    // With no battle fought today the next one is free, so the press goes straight to the battle
    // without asking.
    Player().today_arena_battle_count = 0;
    UiArenaTryPopupWindow& popup = Try();
    // Opened as well, because starting a battle must close both windows and that can be seen only
    // if both were open.
    UiArenaRankPopupWindow& rank = Rank();
    NetGetArenaTargetList reply;
    Opponents(reply, 2);
    popup.OnReceiveGetArenaTargetList(reply);
    // Rows stand in reverse, so the back row is the first opponent, pid 100.
    popup.Rows().back()->GetTryButton()->OnClick().Invoke();
    ASSERT_TRUE(UserManager::Instance().ArenaTargetSnapShotData.has_value());
    EXPECT_EQ(UserManager::Instance().ArenaTargetSnapShotData->pid, 100);
    EXPECT_EQ(UserManager::Instance().BattleInfo.BattleType, BATTLE_TYPE::ARENA);
    EXPECT_FALSE(popup.IsOpen(false));
    EXPECT_FALSE(rank.IsOpen(false));
}

TEST_F(ArenaScreensTest, AnOpponentWithoutAKeptCopyStartsNoBattle) {
    UiArenaTryPopupWindow& popup = Try();
    NetGetArenaTargetList reply;
    Opponents(reply, 1);
    popup.OnReceiveGetArenaTargetList(reply);
    // The list just received holds pid 100 alone, so 555 has no snapshot to fight. The call
    // reports false and leaves the popup open and the stored target empty.
    EXPECT_FALSE(popup.SetArenaBattle(555));
    EXPECT_FALSE(UserManager::Instance().ArenaTargetSnapShotData.has_value());
    EXPECT_TRUE(popup.IsOpen(false));
}

TEST_F(ArenaScreensTest, APaidBattleAsksFirstAndAnUnaffordableOneIsRefused) {
    UiArenaTryPopupWindow& popup = Try();
    NetGetArenaTargetList reply;
    Opponents(reply, 1);
    popup.OnReceiveGetArenaTargetList(reply);
    // The third battle of the day costs 20 diamonds.
    Player().today_arena_battle_count = 2;
    Player().diamond = 5;
    popup.SendTryBattle(popup.Opponents().front());
    EXPECT_EQ(Toast(), UiUtil::ToText(TableUtil::GetArenaBattleCost(2), false) + " 가 모자랍니다.");
    EXPECT_FALSE(UserManager::Instance().ArenaTargetSnapShotData.has_value());

    // Now the price is covered, but the target must stay unset until the message is confirmed;
    // setting it earlier would start a paid battle without consent.
    Player().diamond = 100;
    popup.SendTryBattle(popup.Opponents().front());
    UiMessagePopupWindow* message = UiMessagePopupWindow::Instance();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->IsOpen(false));
    EXPECT_FALSE(UserManager::Instance().ArenaTargetSnapShotData.has_value());
    message->OnClickOk();
    EXPECT_TRUE(UserManager::Instance().ArenaTargetSnapShotData.has_value());
    // The price is the server's to take with the result.
    EXPECT_EQ(Player().diamond, 100);
}

TEST_F(ArenaScreensTest, HistoryCellsShowTheFightFromThePlayersSide) {
    UiArenaHistoryPopupWindow& history = *Root().UiArenaHistoryPopupWindow();
    history.Open();
    EXPECT_EQ(history.State(), UiArenaHistoryPopupWindow::STATE_TYPE::LOADING);
    NetGetArenaHistoryList reply;
    // An attack won, a defence lost and a defence held. Together they show that the arrow follows
    // who attacked and the icon follows who won, independently of each other.
    reply.list = {Fight(7001, 8, 1, Noon()), Fight(8, 7001, 1, Noon()), Fight(8, 7001, 0, Noon())};
    history.OnGetArenaHistoryList(reply);
    EXPECT_EQ(history.State(), UiArenaHistoryPopupWindow::STATE_TYPE::NORMAL);
    const auto views = history.Controller()->Views();
    ASSERT_EQ(views.size(), 3u);
    using A = UiArenaHistoryCellView::ARROW_STATE;
    EXPECT_EQ(views[0]->Arrow(), A::RIGHT);
    EXPECT_EQ(views[0]->MyIcon(), "Lobby/img_pvp_win");
    EXPECT_EQ(views[0]->MyName(), "나");
    EXPECT_EQ(views[0]->OtherName(), "<color=red>남</color>");
    EXPECT_EQ(views[1]->Arrow(), A::LEFT);
    EXPECT_EQ(views[1]->MyIcon(), "Lobby/img_pvp_lose");
    EXPECT_EQ(views[1]->OtherIcon(), "Lobby/img_pvp_win");
    EXPECT_EQ(views[1]->MyName(), "나");
    // Flag 0 means the attacker failed, so the defending player gets the win icon.
    EXPECT_EQ(views[2]->MyIcon(), "Lobby/img_pvp_win");
    EXPECT_EQ(views[0]->RegDate(), TimeManager::GetReceiveDateTimeText(Noon()));

    // An empty list moves the window to EMPTY, not back to LOADING, so a player without fights is
    // not left waiting.
    NetGetArenaHistoryList none;
    history.OnGetArenaHistoryList(none);
    EXPECT_EQ(history.State(), UiArenaHistoryPopupWindow::STATE_TYPE::EMPTY);
}

TEST_F(ArenaScreensTest, EachRewardRowButTheLastOpensABandToTheNext) {
    auto* table = const_cast<ArenaDailyRewardTable*>(TableManager::Instance().ArenaDailyRewardTableData());
    // A copy, because SetRows below replaces the table's rows and the first of them serves as the
    // model for the new ones.
    const auto sample = table->Infos;
    UiArenaRewardPopupWindow& rewards = *Root().UiArenaRewardPopupWindow();
    // A band runs from one row's rank to the next row's, so four rows give three bands and the
    // last row only closes the one before. A single row or an empty table gives none.
    const std::vector<std::pair<std::vector<int>, std::vector<std::string>>> cases{
        {{1, 2, 4, 11}, {"1 ~ 2 위", "2 ~ 4 위", "4 ~ 11 위"}}, {{1}, {}}, {{}, {}}};
    for (const auto& [ranks, bands] : cases) {
        std::vector<ArenaDailyRewardTable::ArenaDailyRewardData> rows;
        for (int rank : ranks) {
            // Copying the model keeps its reward list, which the icon count is compared with; only
            // the rank changes.
            ArenaDailyRewardTable::ArenaDailyRewardData row = sample.front();
            row.rank = rank;
            rows.push_back(row);
        }
        // The rows must be in the table before Open, which builds the bands from it.
        table->SetRows(rows);
        rewards.Open();
        std::vector<std::string> shown;
        for (const auto& row : rewards.Rows()) shown.push_back(row->RankText());
        EXPECT_EQ(shown, bands);
        if (!rewards.Rows().empty()) {
            EXPECT_EQ(rewards.Rows().front()->IconCount(), sample.front().reward_list.size());
        }
        // Closing empties the list, so the next case starts with no bands left over from this one.
        rewards.Quit();
        EXPECT_TRUE(rewards.Rows().empty());
    }
}

} // namespace
