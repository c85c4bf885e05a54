// Pictures of the quest popup, the battle pass pages and the arena popups, drawn offscreen in portrait and
// landscape with the content's atlases, with claimed, claimable and locked entries. The PNGs go to
// <build>/evidence/quest/, pass/ and arena/ for people to look at; the checks are pixel statistics only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/time/TimeManager.h"
#include "data/enums/JobType.h"
#include "data/tables/QuestTables.h"
#include "engine/loop/Time.h"
#include "engine/ui/RectTransform.h"
#include "net/requests/NetArenaRequests.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/quest/QuestManager.h"
#include "player/record/GameRecorder.h"
#include "screens/arena/ArenaKinds.h"
#include "screens/arena/UiArenaHistoryPopupWindow.h"
#include "screens/arena/UiArenaRankPopupWindow.h"
#include "screens/arena/UiArenaRewardPopupWindow.h"
#include "screens/arena/UiArenaTryPopupWindow.h"
#include "screens/pass/PassKinds.h"
#include "data/tables/TableManager.h"
#include "screens/pass/UiBattlePassBannerWindow.h"
#include "screens/pass/UiBattlePassGroupWindow.h"
#include "screens/pass/UiBattlePassWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "screens/pass/UiEventPopupWindow.h"
#include "screens/quest/QuestKinds.h"
#include "screens/quest/UiLobbyQuestPopupWindow.h"
#include "screens/quest/UiQuestRepeatWindow.h"
#include "tests/support/ScreenshotSupport.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Each test puts players, quests, passes or arena replies into a known state, opens the popup
// through the root window, and saves a picture that is then checked for plausibility. SetUp fixes
// the clock and the player before any quest data is reset, so the pictures start from the same day
// and account. The page tests change manager data first and then open or reselect the page that
// shows it. The arena test instead fills reply structures by hand and passes them to the popup's
// receive methods. DrawEvidence yields the file that ExpectPanel then measures against the
// window's panel.
class QuestPassArenaPicture : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        // The manager has to exist before Initialize is called on it further down, after the clock
        // and the player have been set.
        QuestManager::CreateInstance();
        RegisterQuestKinds();
        RegisterPassKinds();
        RegisterArenaKinds();
        GameRecorder::SetServerClientReadyCheck([] { return false; });
        TimeManager& clock = TimeManager::Instance();
        clock.ServerTime = DateTime(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc);
        // Server time is stored together with the real time at which it was set, so both are
        // written here as a pair. Changing one alone would leave the fixed date tied to a
        // different starting moment.
        clock.ServerRealTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
        UserManager& store = UserManager::Instance();
        store.Pid = 7001;
        store.JobType = JOB_TYPE::FIGHTER;
        Player().pid = 7001;
        Player().level = 10;
        Player().name = "모험가";
        Player().reg_date = clock.ServerTime.AddDays(-1);
        store.ResetDailyQuest();
        store.ResetWeeklyQueset();
        QuestManager::Instance().Initialize();
        store.ApplyAchieveData();
    }
    void TearDown() override {
        // An empty function replaces the lambda from SetUp, so the check that answers false does
        // not outlive this test.
        GameRecorder::SetServerClientReadyCheck({});
        PopupScreenshotTest::TearDown();
    }
    /// Draws into <build>/evidence/<capability>/<name>-<orientation>.png.
    fs::path DrawEvidence(const std::string& capability, const std::string& name) {
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / capability;
        fs::create_directories(folder);
        const fs::path drawn = Draw(name);
        // The orientation is part of the final name because the same test body runs once per
        // orientation; without it the second run would replace the first run's picture.
        const fs::path file = folder / (name + "-" + GetParam().name + ".png");
        fs::rename(drawn, file);
        return file;
    }
    /// The window's panel lies inside the screen and is no flat fill: its lists and rows show on it.
    void ExpectPanel(const fs::path& file, UiBaseWindow& window) {
        // The window must have a child called "panel" with a RectTransform. A failed ASSERT here
        // leaves only this helper, so the calling test goes on to its next picture.
        const Shot shot(file);
        ASSERT_TRUE(shot.Ok()) << file;
        const SDL_Rect box = Box(*window.Owner().Find("panel")->GetComponent<engine::RectTransform>());
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, GetParam().width);
        EXPECT_LE(box.y + box.h, GetParam().height);
        // The two shares are added because a panel shows both its own fill and the darker list
        // colour. Below 15 percent the panel is hardly there; at 95 percent or more almost nothing
        // but background is drawn. A sum of 0.80, for example, passes and leaves about a fifth of
        // the box for text, icons and buttons.
        const double panel = shot.ShareNear(box, kPanel);
        const double lists = shot.ShareNear(box, SDL_Color{0x1C, 0x1F, 0x26, 0xFF});
        EXPECT_GT(panel + lists, 0.15) << file;
        EXPECT_LT(panel + lists, 0.95) << file << ": something shows on the panel";
    }
    /// Lets the requests sent on opening fail (no server here) before the replies drawn are handed in.
    void LetRequestsFail() { driver.Frames(4); }
};

// The daily picture mixes row states: quests 3, 4 and 5 are reached, then 3 and 4 are claimed,
// which leaves 5 claimable, 1 part way and 2 untouched. The claims go through the current window,
// which works because the popup opens on the daily tab.
TEST_P(QuestPassArenaPicture, QuestPopupPages) {
    QuestManager& quests = QuestManager::Instance();
    for (int idx : {3, 4, 5}) quests.UpdateRepeatQuest(REPEAT_TYPE::Daily, idx, 1);
    quests.UpdateRepeatQuest(REPEAT_TYPE::Daily, 1, 3);
    UiLobbyQuestPopupWindow& popup = *root->UiLobbyQuestPopupWindow();
    popup.Open();
    auto& daily = *dynamic_cast<UiQuestRepeatWindow*>(popup.CurrentWindow());
    daily.OnClickCompleteQuest(3);
    daily.OnClickCompleteQuest(4);
    ExpectPanel(DrawEvidence("quest", "quest-daily"), popup);
    popup.OnClickMenuTab(static_cast<int>(UiLobbyQuestPopupWindow::TAB_TYPE::WEEKLY));
    ExpectPanel(DrawEvidence("quest", "quest-weekly"), popup);
    const int group = quests.MainQuestGroups().front().GroupId;
    // Progress is written before the tab is chosen, so the main page is already built with it when
    // it is drawn.
    quests.UpdateMainQuestProgress(group, 1, 1);
    popup.OnClickMenuTab(static_cast<int>(UiLobbyQuestPopupWindow::TAB_TYPE::MAIN));
    ExpectPanel(DrawEvidence("quest", "quest-main"), popup);
}

TEST_P(QuestPassArenaPicture, BattlePassPages) {
    BattlePassManager::Instance().AddCommonBattlePassPoint(350);
    // The paid flag is written straight into the record, with no purchase, ahead of the claim on
    // the paid track below.
    UserManager::Instance().FindBattlePass(1)->paid = 1;
    UiEventPopupWindow& event = *root->UiEventPopupWindow();
    event.Open();
    // The event page is its template's text alone.
    DrawEvidence("pass", "event-page");
    event.OnClickTabButton(static_cast<int>(UiEventPopupWindow::TAB_TYPE::BATTLEPASS));
    UiBattlePassWindow& page = *event.BattlePassPage();
    page.GroupView()->OnClickFreeReceive(1);
    page.GroupView()->OnClickPaidReceive(1);
    // The reward popup the claims queued would cover the page.
    if (auto* reward = root->UiRewardPopupWindow()) reward->Quit();
    ExpectPanel(DrawEvidence("pass", "pass-two-track"), event);
    // The event pass gets its first step but no claim, so this picture shows the step before it is
    // taken, unlike the common pass above.
    BattlePassManager::Instance().SetEventBattlePassStep(101, 1, 1);
    page.SetBattlePassData(101);
    ExpectPanel(DrawEvidence("pass", "pass-event-two-track"), event);

    // The same pass made paid-only shows its steps as one track; the first is claimed, the second claimable.
    auto* table = const_cast<EventBattlePassTable*>(TableManager::Instance().EventBattlePassTableData());
    // The rows are copied, changed and handed back through SetRows instead of being edited in
    // place. Only the front row is altered, so it has to be the row of pass 101 for the page to
    // change.
    std::vector<EventBattlePassTable::EventBattlePassData> rows = table->Infos;
    rows.front().only_paid = 1;
    table->SetRows(std::move(rows));
    UserManager::Instance().FindBattlePass(101)->paid = 1;
    BattlePassManager::Instance().SetEventBattlePassStep(101, 2, 1);
    // The page is given the same pass id again so that it picks up the changed row, the paid flag
    // and the second step.
    page.SetBattlePassData(101);
    // One press only: it takes the first step, and a second press would use up the claimable step
    // the picture is meant to show.
    page.SingleView()->OnClickReceiveButton();
    if (auto* reward = root->UiRewardPopupWindow()) reward->Quit();
    ExpectPanel(DrawEvidence("pass", "pass-single-track"), event);
}

// Each popup that takes replies follows the same order: open, let the failed requests finish, hand
// in the reply, draw. Handing the reply in earlier would let a late failure arrive after it. The
// ranking popup is not quit here, while the opponents and history popups are quit before the next
// one opens.
TEST_P(QuestPassArenaPicture, ArenaPopups) {
    Player().today_arena_battle_count = 3;
    Player().diamond = 500;
    UiArenaRankPopupWindow& rank = *root->UiArenaRankPopupWindow();
    rank.Open();
    LetRequestsFail();
    NetGetMyArenaRankingAndScore mine;
    mine.resultCode = 1;
    mine.ranking = 12;
    mine.score = 1040;
    mine.playerSnapshot.name = "모험가";
    mine.playerSnapshot.level = 10;
    rank.OnReceiveArenaMyRank(mine);
    NetGetArenaRankList page;
    page.page = 1;
    page.totalPage = 3;
    // Ten entries fill page 1 of 3. Scores fall from 1200 to 1020 in steps of 20, battle points
    // from 9000 to 6300, and the job cycles through 1, 2 and 3.
    for (int i = 0; i < 10; ++i) {
        NetArenaRankData entry;
        entry.name = "선수" + std::to_string(i + 1);
        entry.score = 1200 - 20 * i;
        entry.battle_point = 9000 - 300 * i;
        entry.job = 1 + i % 3;
        page.list.push_back(entry);
    }
    rank.OnReceiveArenaRankList(page);
    ExpectPanel(DrawEvidence("arena", "arena-rank"), rank);

    UiArenaTryPopupWindow& opponents = *root->UiArenaTryPopupWindow();
    opponents.Open();
    LetRequestsFail();
    NetGetArenaTargetList targets;
    targets.resultCode = 1;
    // The four lists run in parallel: position i in each belongs to the same opponent, so each
    // turn must add to all of them. For i = 1 that is pid 101 at level 10, rank 11, score 1050 and
    // 7100 battle points.
    for (int i = 0; i < 3; ++i) {
        NetPlayerSnapshotData snapshot;
        snapshot.pid = 100 + i;
        snapshot.name = "상대" + std::to_string(i + 1);
        snapshot.level = 9 + i;
        snapshot.job = 1 + i;
        targets.playerSnapshotList.push_back(snapshot);
        targets.rankingList.push_back(10 + i);
        targets.scoreList.push_back(1060 - 10 * i);
        targets.battlePointList.push_back(7000 + 100 * i);
    }
    opponents.OnReceiveGetArenaTargetList(targets);
    ExpectPanel(DrawEvidence("arena", "arena-opponents"), opponents);
    opponents.Quit();

    UiArenaHistoryPopupWindow& history = *root->UiArenaHistoryPopupWindow();
    history.Open();
    LetRequestsFail();
    NetGetArenaHistoryList fights;
    for (int i = 0; i < 4; ++i) {
        NetArenaHistoryData fight;
        // Even entries have the player attacking and odd ones defending, while win_flag is 1 for
        // the first two only. The four fights therefore cover each pairing of side and flag once.
        // The player's side carries 7001, the pid given in SetUp.
        const bool attacked = i % 2 == 0;
        fight.attacker_pid = attacked ? 7001 : 200 + i;
        fight.defender_pid = attacked ? 200 + i : 7001;
        fight.attacker_name = attacked ? "모험가" : "도전자" + std::to_string(i);
        fight.defender_name = attacked ? "상대" + std::to_string(i) : "모험가";
        fight.win_flag = i < 2 ? 1 : 0;
        fight.reg_date = TimeManager::Instance().UTCNow().AddHours(-i);
        fights.list.push_back(fight);
    }
    history.OnGetArenaHistoryList(fights);
    ExpectPanel(DrawEvidence("arena", "arena-history"), history);
    history.Quit();

    UiArenaRewardPopupWindow& rewards = *root->UiArenaRewardPopupWindow();
    rewards.Open();
    // Drawn directly after opening, since this popup is handed no reply in the test.
    ExpectPanel(DrawEvidence("arena", "arena-rewards"), rewards);
}

// The orientation's name becomes the suffix of each test name, so it must be unique and hold only
// characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Screens, QuestPassArenaPicture, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
