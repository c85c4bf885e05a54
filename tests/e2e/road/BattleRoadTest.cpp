// End to end: the game wired as the client wires it, on the test driver, against the development server: a new
// player logs in, lands in the lobby's stage tab, presses the battle button, the battle window fights the stage by
// the character's automatic skills, and the won battle hands over to the lobby with the clear popup and the next
// stage; the clear record is accepted and a reload shows it. A battle the player cannot win ends in the fail
// popup and records no clear.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/stats/ActorStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "screens/battle/UiBattleWindow.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/notices/UiWorldNotices.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/e2e/net/DevServer.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

class BattleRoad : public RoadTest {
protected:
    void SetUp() override { StartDrawnRoad("battle_e2e", "battle"); }
    UserManager& Store() { return UserManager::Instance(); }
    MainUiController* Root() { return UiUtil::GetMainUiController(); }
    bool NoRecordKept() {
        for (const auto& kept : GameRecorder::PendingRecords())
            if (kept.Pid == Store().Pid) return false;
        return true;
    }
    void Reload() {
        Store().PlayerData->save_count = -1;  // a marker the snapshot replaces
        OnlineManager::Instance().OnDataRefresh();
        ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s)) << "no snapshot";
    }
    UiLobbyBodyStageWindow* StageTab() {
        MainUiController* root = Root();
        UiLobbyWindow* lobby = root ? root->UiLobbyWindow() : nullptr;
        if (!lobby || !lobby->IsOpen(false)) return nullptr;
        auto* stage = dynamic_cast<UiLobbyBodyStageWindow*>(lobby->GetCurrentBodyWindow());
        return stage && stage->IsOpen(false) ? stage : nullptr;
    }
    bool WorldOf(GAME_TYPE type) {
        return !GameManager::IsNull() && GM::GetWorld() && !GM::IsLockedWorld() &&
               GameManager::Instance().GetGameType() == type;
    }
    /// A new guest player, through the title, into the main scene's lobby on the stage tab.
    void EnterLobby() {
        LogInNewGuest();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Run([&] { return StageTab() != nullptr && WorldOf(GAME_TYPE::IDLE); }, 30s)) << "no stage tab";
    }
    /// Presses the stage tab's battle button and waits for the battle world; the character fights by itself.
    UiBattleWindow* StartBattle() {
        engine::SceneObject* button = StageTab() ? StageTab()->Owner().Find("buttonBattle") : nullptr;
        if (!button) {
            ADD_FAILURE() << "no battle button";
            return nullptr;
        }
        // The loading band of the scene change may still cover the tab for a moment.
        const std::string path = PathOf(button);
        EXPECT_TRUE(Run([&] { return probe->Tap(path); }, 20s)) << probe->LastError();
        if (!Run([&] { return WorldOf(GAME_TYPE::BATTLE); }, 30s)) {
            ADD_FAILURE() << "no battle world";
            return nullptr;
        }
        UiBattleWindow* battle = Root()->UiBattleWindow();
        EXPECT_TRUE(battle && battle->IsOpen(false)) << "the battle window is open";
        EXPECT_EQ(StageTab(), nullptr) << "the lobby closed";
        Entity* client = GM::GetContexts()->Player().GetClient();
        if (client && !client->HasComponent<AutoSkillComponent>()) client->AddComponent<AutoSkillComponent>();
        return battle;
    }
};

TEST_F(BattleRoad, AStageIsFoughtClearedRewardedAndRecorded) {
    EnterLobby();
    ASSERT_EQ(Store().GetCurrentActiveStageIndex(), 1);
    const int64_t startCount = Store().LastRecordCount();
    const int64_t startGold = Store().PlayerData->gold;

    // The new player's own level-1 stats, as the server made them: the first stage is meant to be won with them.
    UiBattleWindow* battle = StartBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_GE(battle->HudCount(), 1u) << "the client's plate";
    EXPECT_NE(battle->ActiveSkillButton(1000), nullptr) << "the potion slots are filled";
    bool numbers = false;
    size_t plates = 0;
    ASSERT_TRUE(Run([&] {
        numbers = numbers || battle->DamageGroupCount() > 0;
        plates = std::max(plates, battle->HudCount());
        return GameManager::Instance().IsGameEnd();
    }, 120s)) << "the battle never ended";
    EXPECT_TRUE(numbers) << "damage numbers flew";
    EXPECT_GE(plates, 2u) << "the monsters had plates";
    Shot("battle-won");

    // The hand-over: the loading band, the lobby on the stage tab with the next stage, the clear popup.
    MainUiController* root = Root();
    ASSERT_TRUE(Run([&] { return StageTab() != nullptr && root->UiLobbyStageClearRewardPopupWindow()->IsOpen(false); }, 30s))
        << "no clear popup over the stage tab; stage tab " << (StageTab() != nullptr) << ", fail popup "
        << root->UiLobbyStageFailPopupWindow()->IsOpen(false) << ", active stage " << Store().GetCurrentActiveStageIndex()
        << ", battle window " << battle->IsOpen(false);
    EXPECT_FALSE(battle->IsOpen(false)) << "the battle window closed";
    EXPECT_EQ(Store().GetCurrentActiveStageIndex(), 2) << "the lobby offers the next stage";
    EXPECT_FALSE(root->UiLobbyStageClearRewardPopupWindow()->ItemSlots().empty()) << "the popup lists the rewards";
    ASSERT_TRUE(Run([&] { return WorldOf(GAME_TYPE::IDLE); }, 30s)) << "the idle world runs again";
    Shot("stage-cleared");

    ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s)) << "the clear record was not accepted";
    Reload();
    EXPECT_GT(Store().LastRecordCount(), startCount);
    EXPECT_EQ(Store().GetLastClearStageIndex(), 1) << "the server keeps the clear";
    EXPECT_EQ(Store().PlayerData->gold, startGold + 600) << "and its gold";
}

TEST_F(BattleRoad, ALostBattleEndsInTheFailPopupAndRecordsNoClear) {
    EnterLobby();
    const int64_t startGold = Store().PlayerData->gold;
    // A character that cannot survive the stage: it falls to the first monster.
    Store().PlayerStats.SetStat(STAT_TYPE::HP_MAX, 1);
    Store().PlayerStats.SetStat(STAT_TYPE::ATK, 1);
    UiBattleWindow* battle = StartBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(Run([&] { return GameManager::Instance().IsGameEnd(); }, 300s)) << "the battle never ended";
    MainUiController* root = Root();
    ASSERT_TRUE(Run([&] { return StageTab() != nullptr && root->UiLobbyStageFailPopupWindow()->IsOpen(false); }, 30s))
        << "no fail popup";
    EXPECT_FALSE(root->UiLobbyStageClearRewardPopupWindow()->IsOpen(false));
    EXPECT_EQ(Store().GetCurrentActiveStageIndex(), 1) << "the same stage is offered again";
    Shot("stage-failed");
    ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s));
    Reload();
    EXPECT_EQ(Store().GetLastClearStageIndex(), 0) << "no clear reached the server";
    EXPECT_EQ(Store().PlayerData->gold, startGold);
}

} // namespace
