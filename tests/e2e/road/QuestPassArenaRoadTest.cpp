// End to end: the game wired as the client wires it, against the development server: a new player wins three
// stages and claims the main quest they complete from the quest popup of its quick slot, claims the daily quests the day's tasks completed and the point box they open,
// opens the event window from its quick slot and claims the battle pass step the quest points reached on both
// tracks, and fights an arena battle from the explore tab, the rank, record and ranking moving. After each, every
// record was accepted and a fresh snapshot holds what the store shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/time/TimeManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/quest/QuestUtil.h"
#include "player/record/GameRecorder.h"
#include "screens/arena/UiArenaHistoryPopupWindow.h"
#include "screens/arena/UiArenaRankPopupWindow.h"
#include "screens/arena/UiArenaRankSlot.h"
#include "screens/arena/UiArenaTryPopupWindow.h"
#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/lobby/UiQuickSlot.h"
#include "screens/notices/UiWorldNotices.h"
#include "screens/pass/UiBattlePassGroupWindow.h"
#include "screens/pass/UiBattlePassWindow.h"
#include "screens/pass/UiEventPopupWindow.h"
#include "screens/quest/UiLobbyQuestPopupWindow.h"
#include "screens/quest/UiQuestMainWindow.h"
#include "player/quest/QuestManager.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiStagePopups.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "data/stats/ActorStats.h"
#include "screens/quest/UiQuestRepeatWindow.h"
#include "screens/quest/UiQuestSlot.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

const std::string kQuestPassCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";

/// What the road compares before and after a reload: the currencies, the day's quest record and the passes.
using Digest = std::tuple<int64_t, int64_t, std::vector<int>, std::vector<std::vector<int>>>;

class QuestPassArenaRoad : public RoadTest {
protected:
    void SetUp() override { StartDrawnRoad("quest_e2e", "quest"); }
    UserManager& Store() { return UserManager::Instance(); }
    MainUiController* Root() { return UiUtil::GetMainUiController(); }
    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    bool NoRecordKept() {
        for (const auto& kept : GameRecorder::PendingRecords())
            if (kept.Pid == Store().Pid) return false;
        return true;
    }
    UiLobbyWindow* Lobby() {
        MainUiController* root = Root();
        UiLobbyWindow* lobby = root ? root->UiLobbyWindow() : nullptr;
        return lobby && lobby->IsOpen(false) ? lobby : nullptr;
    }
    bool IdleWorld() { return !GameManager::IsNull() && GM::GetWorld() && !GM::IsLockedWorld(); }
    void EnterLobby() {
        using STATE = TitleSceneManager::STATE_TYPE;
        ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
        ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
        ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return Title() && Title()->CurrentState() == STATE::BIND_PLATFORM && Title()->IsLoginPanelShown(); }));
        ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return probe->IsShown(kQuestPassCreate + "buttonCreateCharacter"); }, 20s));
        ASSERT_TRUE(probe->Tap(kQuestPassCreate + "buttonCreateCharacter")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return OnlineManager::Instance().IsLogin() && Title()->CurrentState() == STATE::COMPLETE; }, 20s));
        Store().PlayerData->tutorial_step_0 = Store().PlayerData->tutorial_step_1 = -1;
        ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return Lobby() != nullptr && IdleWorld(); }, 30s)) << "no lobby";
        StartOnAWholeDay();
    }
    /// The game clock of a road runs far ahead of the wall clock and the server's (each frame is 1/30 s of game
    /// time and a few milliseconds of real time; a tap that waits out its 5 s adds minutes). The day's quests
    /// start over at the client's UTC midnight, so a road begun late in the client's day could lose the tries it
    /// counted in the middle of its daily step. Such a road starts on the client's next day instead, once that
    /// day's reset has run; the server keeps a day's quests by the day count the client's records carry.
    void StartOnAWholeDay() {
        constexpr double kRoadGameSeconds = 2 * 60 * 60;
        TimeManager& clock = TimeManager::Instance();
        const double left = clock.RemainTimeOfDay().TotalSeconds();
        if (left > kRoadGameSeconds) return;
        clock.ServerTime = clock.ServerTime.AddSeconds(left + 1);
        ASSERT_TRUE(Run([&] { return QuestManager::Instance().DailyQuestUpdateDate > clock.UTCNow(); }, 10s))
            << "the day's quests were not reset at the client's midnight";
    }
    UiLobbyBodyStageWindow* StageTab() {
        UiLobbyWindow* lobby = Lobby();
        auto* stage = lobby ? dynamic_cast<UiLobbyBodyStageWindow*>(lobby->GetCurrentBodyWindow()) : nullptr;
        return stage && stage->IsOpen(false) ? stage : nullptr;
    }
    bool WorldOf(GAME_TYPE type) { return IdleWorld() && GameManager::Instance().GetGameType() == type; }
    /// Fights stage `stage` from the stage tab's battle button until the lobby shows its clear.
    void WinStage(int stage) {
        ASSERT_EQ(Store().GetCurrentActiveStageIndex(), stage);
        ASSERT_TRUE(Run([&] { return StageTab() != nullptr && WorldOf(GAME_TYPE::IDLE); }, 30s)) << "no stage tab";
        engine::SceneObject* button = StageTab()->Owner().Find("buttonBattle");
        ASSERT_NE(button, nullptr);
        // A new player is not meant to win the later stages: the road's character is made strong enough.
        Store().PlayerStats.SetStat(STAT_TYPE::HP_MAX, 1000000);
        Store().PlayerStats.SetStat(STAT_TYPE::ATK, 100000);
        Press(*button);
        ASSERT_TRUE(Run([&] { return WorldOf(GAME_TYPE::BATTLE); }, 30s)) << "no battle world for stage " << stage;
        Entity* client = GM::GetContexts()->Player().GetClient();
        if (client && !client->HasComponent<AutoSkillComponent>()) client->AddComponent<AutoSkillComponent>();
        ASSERT_TRUE(Run([&] { return GameManager::Instance().IsGameEnd(); }, 120s)) << "stage " << stage << " never ended";
        ASSERT_TRUE(Run([&] { return StageTab() != nullptr && Store().GetLastClearStageIndex() == stage; }, 30s))
            << "stage " << stage << " was not won";
        ASSERT_TRUE(Run([&] { return WorldOf(GAME_TYPE::IDLE); }, 30s));
        // The clear and level-up popups the win queued.
        for (int i = 0; i < 3; ++i) {
            if (auto* clear = Root()->UiLobbyStageClearRewardPopupWindow(); clear->IsOpen(false)) clear->Quit();
            if (auto* level = Root()->UiLobbyLevelUpRewardPopupWindow(); level->IsOpen(false)) level->Quit();
            // The announcement of what the clear opened lies over every window until it is tapped away.
            if (auto* opened = Root()->UiOpenContentsWindow(); opened && opened->IsOpen(false)) opened->Quit();
            driver->Frame(1.0 / 30.0);
        }
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s));
    }
    /// Taps the object when it shows (waiting for a loading band to go), else presses its button directly.
    void Press(engine::SceneObject& object) {
        const std::string path = PathOf(&object);
        if (Run([&] { return probe->Tap(path); }, 5s)) return;
        auto* button = object.GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path << ": " << probe->LastError();
        button->OnClick().Invoke();
    }
    UiQuickSlot* QuickSlot(QUICK_SLOT_TYPE type) {
        std::vector<engine::SceneObject*> pending{&Lobby()->Owner()};
        while (!pending.empty()) {
            engine::SceneObject* node = pending.back();
            pending.pop_back();
            if (auto* slot = node->GetComponent<UiQuickSlot>(); slot && slot->CurrentSlotType() == type) return slot;
            for (const auto& child : node->Children()) pending.push_back(child.get());
        }
        return nullptr;
    }
    void PressQuickSlot(QUICK_SLOT_TYPE type) {
        UiQuickSlot* slot = QuickSlot(type);
        ASSERT_NE(slot, nullptr);
        const std::string path = PathOf(&slot->Owner());
        // The quick slot column may be folded: the slot's own press is what a tap on it does.
        if (!Run([&] { return probe->Tap(path); }, 3s)) slot->OnClickButton();
    }
    /// Runs one statement on the server's database, as an operator would.
    bool ServerSql(const std::string& sql) {
        const std::string script = "const {Store}=require('./lib/store');new Store(process.argv[1]).run(process.argv[2]);";
        const std::string command = "cd '" + (kSource / "devserver").string() + "' && node -e \"" + script + "\" '" +
                                    server->RunDir() + "' '" + sql + "'";
        return std::system(command.c_str()) == 0;
    }
    void Reload() {
        Store().PlayerData->save_count = -1;  // a marker the snapshot replaces
        OnlineManager::Instance().OnDataRefresh();
        ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s)) << "no snapshot";
    }
    /// A second player stored on the server, made with the server's own rules.
    bool AddPlayer(const std::string& name) {
        const std::string script =
            "const {Store}=require('./lib/store');const {Tables}=require('./lib/tables');"
            "const {createPlayer}=require('./lib/players');const s=new Store(process.argv[1]);const t=new Tables();"
            "const uid=s.createAccount('pw').uid;s.transaction(()=>createPlayer(s,t,{uid,name:process.argv[2],job:2,gender:0}));";
        const std::string command = "cd '" + (kSource / "devserver").string() + "' && node -e \"" + script + "\" '" +
                                    server->RunDir() + "' '" + name + "'";
        return std::system(command.c_str()) == 0;
    }
    void CloseRewardPopup() {
        if (UiRewardPopupWindow* popup = Root()->UiRewardPopupWindow(); popup && popup->IsOpen(false)) popup->Quit();
    }
    Digest Take() {
        const NetPlayerData& p = *Store().PlayerData;
        std::vector<int> daily;
        if (const auto& d = Store().DailyQuestData) {
            daily = {d->reward_count, d->progress_1, d->progress_2, d->progress_3, d->progress_4, d->progress_5};
        }
        std::vector<std::vector<int>> passes;
        for (const auto& entry : Store().BattlePassDatas)
            passes.push_back({entry->attr_idx, entry->point, entry->paid, entry->free_rewarded_step, entry->pay_rewarded_step});
        std::sort(passes.begin(), passes.end());
        return {p.gold, p.diamond, daily, passes};
    }
    /// Waits for every record to be accepted, reloads, and checks the snapshot holds what the store held.
    void ExpectSnapshotMatches(const char* step) {
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 30s)) << step << ": a record was not accepted";
        const Digest before = Take();
        Reload();
        EXPECT_EQ(Take(), before) << step << ": the fresh snapshot differs from the store";
    }
};

TEST_F(QuestPassArenaRoad, AMainQuestDailyQuestsABoxPassStepsAndAnArenaBattle) {
    EnterLobby();
    // The first main quest asks for the third stage: three stages fought and won from the stage tab.
    for (int stage = 1; stage <= 3 && !HasFatalFailure(); ++stage) WinStage(stage);
    ASSERT_FALSE(HasFatalFailure());
    PressQuickSlot(QUICK_SLOT_TYPE::QUEST);
    UiLobbyQuestPopupWindow* quests = Root()->UiLobbyQuestPopupWindow();
    ASSERT_TRUE(quests && quests->IsOpen(false)) << "the quest slot opens the quest popup";
    quests->OnClickMenuTab(static_cast<int>(UiLobbyQuestPopupWindow::TAB_TYPE::MAIN));
    auto* main = dynamic_cast<UiQuestMainWindow*>(quests->CurrentWindow());
    ASSERT_NE(main, nullptr);
    UiQuestSlot* stageQuest = nullptr;
    for (const auto& [group, row] : main->Rows())
        if (group == 1) stageQuest = row;
    ASSERT_NE(stageQuest, nullptr);
    ASSERT_EQ(stageQuest->State(), UiQuestSlot::SLOT_STATE::COMPLETE) << "the cleared stage completes the first quest";
    EXPECT_EQ(main->Rows().front().second, stageQuest) << "a reached quest is listed first";
    const int64_t startDiamonds = Store().PlayerData->diamond;
    Press(stageQuest->GetCompleteButton()->Owner());
    EXPECT_EQ(Store().PlayerData->diamond, startDiamonds + 10);
    EXPECT_EQ(QuestManager::Instance().GetMainQuestSequence(1), 2);
    CloseRewardPopup();
    Shot("quest-road-main");
    ExpectSnapshotMatches("the main quest");
    quests->Quit();

    // The day's tasks, counted by the rules the other screens call.
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::STAGE_TRY, 5);
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::ARENA_TRY, 3);
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::GACHA_TRY, 1);
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::IDLE_REWARD, 1);
    QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::SHOP_BUY, 1);

    PressQuickSlot(QUICK_SLOT_TYPE::QUEST);
    ASSERT_TRUE(quests->IsOpen(false));
    auto* daily = dynamic_cast<UiQuestRepeatWindow*>(quests->CurrentWindow());
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->Rows().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        UiQuestSlot* row = daily->Rows().front().second;
        ASSERT_EQ(row->State(), UiQuestSlot::SLOT_STATE::COMPLETE) << "daily quest " << daily->Rows().front().first;
        Press(row->GetCompleteButton()->Owner());
    }
    for (const auto& [idx, row] : daily->Rows()) EXPECT_EQ(row->State(), UiQuestSlot::SLOT_STATE::REWARDED) << idx;
    ASSERT_EQ(daily->Boxes().front()->State(), QUEST_BOX_STATE::ON);
    const int64_t diamonds = Store().PlayerData->diamond;
    Press(daily->Boxes().front()->GetButton()->Owner());
    EXPECT_EQ(Store().PlayerData->diamond, diamonds + 10);
    EXPECT_EQ(daily->Boxes()[1]->State(), QUEST_BOX_STATE::ON);
    CloseRewardPopup();
    Shot("quest-road-daily");
    ExpectSnapshotMatches("daily quests and the first box");
    quests->Quit();

    // 100 quest points reached the first step of the running common pass.
    PressQuickSlot(QUICK_SLOT_TYPE::EVENT);
    UiEventPopupWindow* event = Root()->UiEventPopupWindow();
    ASSERT_TRUE(event && event->IsOpen(false)) << "the event slot opens the event window";
    event->OnClickTabButton(static_cast<int>(UiEventPopupWindow::TAB_TYPE::BATTLEPASS));
    UiBattlePassWindow* page = event->BattlePassPage();
    ASSERT_EQ(page->CurrentPassId(), 1);
    UiBattlePassGroupWindow* view = page->GroupView();
    ASSERT_FALSE(view->Rows().empty());
    const auto first = view->Rows().front()->Groups();
    ASSERT_FALSE(first.empty());
    const int64_t gold = Store().PlayerData->gold;
    auto* free = first.front().FreeRewardSlot.Get();
    ASSERT_EQ(free->State(), UiBattlePassRewardSlot::SLOT_STATE::NORMAL);
    free->OnClickButton();
    EXPECT_EQ(Store().PlayerData->gold, gold + 2000);
    CloseRewardPopup();
    ExpectSnapshotMatches("the pass step");
    EXPECT_EQ(Store().FindBattlePass(1)->free_rewarded_step, 1);
    event->Quit();

    // The pass bought (the shop's side, done on the server here): its paid track opens after a reload.
    ASSERT_TRUE(ServerSql("UPDATE battle_pass SET paid = 1 WHERE pid = " + std::to_string(Store().Pid) + " AND attr_idx = 1"));
    Reload();
    ASSERT_EQ(Store().FindBattlePass(1)->paid, 1);
    PressQuickSlot(QUICK_SLOT_TYPE::EVENT);
    event->OnClickTabButton(static_cast<int>(UiEventPopupWindow::TAB_TYPE::BATTLEPASS));
    auto* paid = page->GroupView()->Rows().front()->Groups().front().PaidRewardSlot.Get();
    ASSERT_EQ(paid->State(), UiBattlePassRewardSlot::SLOT_STATE::NORMAL);
    const int64_t before = Store().PlayerData->diamond;
    paid->OnClickButton();
    EXPECT_EQ(Store().PlayerData->diamond, before + 20);
    CloseRewardPopup();
    ExpectSnapshotMatches("the paid pass step");
    EXPECT_EQ(Store().FindBattlePass(1)->pay_rewarded_step, 1);
    event->Quit();

    // The arena from the explore tab shows the server's rank of a new entrant.
    Lobby()->SetBodyWindowTab(UiLobbyWindow::TAB_TYPE::EXPLORE);
    ASSERT_TRUE(Run([&] { return Root()->UiLobbyBodyExploreWindow()->IsOpen(false); }, 30s));
    UiLobbyBodyExploreWindow* explore = Root()->UiLobbyBodyExploreWindow();
    UiExploerSlot* arenaSlot = nullptr;
    for (UiExploerSlot* slot : explore->Slots())
        if (slot->CurrentExploreState() == EXPLOER_TYPE::ARENA) arenaSlot = slot;
    ASSERT_NE(arenaSlot, nullptr);
    explore->OnClickButton(arenaSlot);
    UiArenaRankPopupWindow* rank = Root()->UiArenaRankPopupWindow();
    ASSERT_TRUE(rank && rank->IsOpen(false)) << "the arena slot opens the arena";
    ASSERT_TRUE(Run([&] { return rank->MyRankSlot()->RankText() == "1" || rank->MyRankSlot()->RankSprite() != ""; }, 20s));
    EXPECT_EQ(rank->MyRankSlot()->ScoreText(), "1000");
    EXPECT_EQ(rank->WinRateText(), "0 전 0승 0 패");
    ASSERT_TRUE(Run([&] { return rank->Rows().size() == 1; }, 20s)) << "the ranking lists the player";
    Shot("arena-road-rank");
    rank->OnClickArenaHistory();
    UiArenaHistoryPopupWindow* history = Root()->UiArenaHistoryPopupWindow();
    ASSERT_TRUE(Run([&] { return history->State() != UiArenaHistoryPopupWindow::STATE_TYPE::LOADING; }, 20s));
    EXPECT_EQ(history->State(), UiArenaHistoryPopupWindow::STATE_TYPE::EMPTY);
    history->Quit();
    ExpectSnapshotMatches("the arena");

    // Another player joins the server; the opponent list offers them, and the first battle of the day is free.
    ASSERT_TRUE(AddPlayer("상대용사"));
    rank->OnClickArenaTry();
    UiArenaTryPopupWindow* opponents = Root()->UiArenaTryPopupWindow();
    ASSERT_TRUE(Run([&] { return !opponents->Rows().empty(); }, 20s)) << "no opponent offered";
    EXPECT_EQ(opponents->Rows().front()->NickName(), "상대용사");
    Shot("arena-road-opponents");
    Press(opponents->Rows().front()->GetTryButton()->Owner());
    ASSERT_TRUE(Run([&] { return !GameManager::IsNull() && GM::GetWorld() && GameManager::Instance().GetGameType() == GAME_TYPE::BATTLE; }, 30s))
        << "no arena battle";
    EXPECT_FALSE(rank->IsOpen(false));
    ASSERT_TRUE(Run([&] { return rank->IsOpen(false) && Store().PlayerData->today_arena_battle_count == 1; }, 240s))
        << "the battle's result never reopened the arena";
    // The reply's rank row: a win moves the score up 20, a loss down 10.
    ASSERT_TRUE(Run([&] { return rank->MyRankSlot()->ScoreText() != "1000"; }, 20s));
    const std::string score = rank->MyRankSlot()->ScoreText();
    EXPECT_TRUE(score == "1020" || score == "990") << score;
    const bool won = score == "1020";
    const std::string record = won ? "1 전 1승 0 패" : "1 전 0승 1 패";
    ASSERT_TRUE(Run([&] { return rank->WinRateText() == record; }, 20s)) << rank->WinRateText();
    ASSERT_TRUE(Run([&] { return rank->Rows().size() == 2; }, 20s)) << "the ranking lists both players";
    EXPECT_EQ(rank->Rows().front()->NickName() == Store().PlayerData->name, won) << "the winner leads";
    Shot("arena-road-after-battle");
    ExpectSnapshotMatches("the arena battle");
}

} // namespace
