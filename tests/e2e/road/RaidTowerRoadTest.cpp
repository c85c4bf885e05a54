// End to end: the real client headless against the development server: a new player opens the tower from the
// explore tab, starts its first floor from the tower window, wins it, and comes back to the tower window on the
// next floor, with the clear kept by the server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "data/stats/ActorStats.h"
#include "data/tables/TableUtil.h"
#include "engine/ui/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiStagePopups.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/notices/UiWorldNotices.h"
#include "screens/tower/UiInfinityTowerWindow.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "tests/e2e/net/DevServer.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

// Plays one tower floor through the real interface: every step is a probe tap followed by Run,
// which ticks frames until a condition on the scene or the UserManager store holds or its time
// limit passes. Floor numbers, battle info and player data are read straight from the store, while
// the windows are looked up again on each poll because they open and close along the way. The
// order matters: the lobby must be reached before the tower, and pending records must drain before
// the final reload, so that the last check reads the server's data and not the client's.
const std::string kRaidTowerCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";

// The inherited TearDown ends the game first, then stops the server and removes the temporary
// folder, so a test that stops halfway needs no cleanup of its own.
class RaidTowerRoad : public RoadTest {
protected:
    void SetUp() override { StartDrawnRoad("tower_e2e", "tower"); }
    UserManager& Store() { return UserManager::Instance(); }
    MainUiController* Root() { return UiUtil::GetMainUiController(); }
    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    // The checks run left to right, so Instance() is reached only once a manager and a world
    // exist. A locked world counts as not ready even when its type already matches.
    bool WorldOf(GAME_TYPE type) {
        return !GameManager::IsNull() && GM::GetWorld() && !GM::IsLockedWorld() && GameManager::Instance().GetGameType() == type;
    }
    // Only records of the current player count; an empty list, or one holding only other Pids,
    // gives true.
    bool NoRecordKept() {
        for (const auto& kept : GameRecorder::PendingRecords())
            if (kept.Pid == Store().Pid) return false;
        return true;
    }
    // Null stands for both "no main UI yet" and "window closed", so a non-null result means the
    // tower window is open.
    UiInfinityTowerWindow* Tower() {
        UiInfinityTowerWindow* tower = Root() ? Root()->UiInfinityTowerWindow() : nullptr;
        return tower && tower->IsOpen(false) ? tower : nullptr;
    }
    // Retries the tap once a frame until it lands or 20 s pass, so an object that cannot be tapped
    // yet is no failure. The path is taken once, before the first try.
    bool Tap(engine::SceneObject* object) {
        if (!object) return false;
        const std::string path = PathOf(object);
        return Run([&] { return probe->Tap(path); }, 20s);
    }
    void EnterLobby() {
        using STATE = TitleSceneManager::STATE_TYPE;
        ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
        ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
        ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
        // No limit is passed here, so Run's default of 60 s applies.
        ASSERT_TRUE(Run([&] { return Title() && Title()->CurrentState() == STATE::BIND_PLATFORM && Title()->IsLoginPanelShown(); }));
        ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return probe->IsShown(kRaidTowerCreate + "buttonCreateCharacter"); }, 20s));
        ASSERT_TRUE(probe->Tap(kRaidTowerCreate + "buttonCreateCharacter")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return OnlineManager::Instance().IsLogin() && Title()->CurrentState() == STATE::COMPLETE; }, 20s));
        // Set before the last title tap, since the first tutorial's overlay would otherwise cover
        // the lobby.
        Store().PlayerData->tutorial_step_0 = Store().PlayerData->tutorial_step_1 = -1;
        ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return Root() && Root()->UiLobbyWindow()->IsOpen(false) && WorldOf(GAME_TYPE::IDLE); }, 30s));
    }
};

TEST_F(RaidTowerRoad, ATowerFloorIsStartedFromTheTowerWindowWonAndRecorded) {
    EnterLobby();
    ASSERT_EQ(Store().GetCurrentInfiniteTowerIndex(), 1);
    Root()->OpenLobbyUi(UiLobbyTabType::EXPLORE);
    UiExploerSlot* slot = nullptr;
    // The slots are searched again each frame, because the tab may still be opening; slot stays
    // null until an active tower slot turns up.
    ASSERT_TRUE(Run([&] {
        for (UiExploerSlot* s : Root()->UiLobbyBodyExploreWindow()->Slots())
            if (s->CurrentExploreState() == EXPLOER_TYPE::INFINITE_TOWER && s->Owner().ActiveInHierarchy()) slot = s;
        return slot != nullptr;
    }, 20s)) << "no tower slot";
    engine::Button* open = slot->Owner().GetComponentInChildren<engine::Button>();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(Tap(&open->Owner())) << probe->LastError();
    ASSERT_TRUE(Run([&] { return Tower() != nullptr; }, 10s)) << "the tower window did not open";
    // The condition never holds, so this always spends the full 2.5 s of real time. With at least
    // 1 ms of pause per frame that is at most about 2500 frames, or some 83 s of game time.
    Run([] { return false; }, 2500ms);  // the list's scroll to the current floor
    Shot("tower-window");

    // A character strong enough for the first floor, so the road ends in a clear.
    Store().PlayerStats.SetStat(STAT_TYPE::ATK, 100000);
    Store().PlayerStats.SetStat(STAT_TYPE::HP_MAX, 1000000);
    // If the button is not found, Tap gets null and returns false, which fails the assertion here.
    ASSERT_TRUE(Tap(Tower()->Owner().Find("panelFloor/buttonTry"))) << probe->LastError();
    ASSERT_TRUE(Run([&] { return WorldOf(GAME_TYPE::BATTLE); }, 30s)) << "no tower battle";
    // Stage and arena fights also run as GAME_TYPE::BATTLE, so the battle type and table id are
    // what prove this is floor 1 of the tower.
    EXPECT_EQ(Store().BattleInfo.BattleType, BATTLE_TYPE::INFINITE_TOWER);
    EXPECT_EQ(Store().BattleInfo.TableId, 1);
    // Added only when absent, so the character never carries the component twice; the test sends
    // no input during the fight.
    if (Entity* client = GM::GetContexts()->Player().GetClient(); client && !client->HasComponent<AutoSkillComponent>())
        client->AddComponent<AutoSkillComponent>();
    ASSERT_TRUE(Run([&] { return GameManager::Instance().IsGameEnd(); }, 180s)) << "the battle never ended";
    // Accepts any world type except BATTLE, since the open tower window is what matters; the
    // message reports the idle state separately.
    ASSERT_TRUE(Run([&] { return Tower() != nullptr && !GM::IsLockedWorld() && GameManager::Instance().GetGameType() != GAME_TYPE::BATTLE; }, 30s))
        << "no tower window after the battle: floor " << Store().GetCurrentInfiniteTowerIndex() << ", tower open "
        << (Tower() != nullptr) << ", idle " << WorldOf(GAME_TYPE::IDLE) << ", fail popup "
        << Root()->UiLobbyStageFailPopupWindow()->IsOpen(false) << ", lobby " << Root()->UiLobbyWindow()->IsOpen(false);
    EXPECT_EQ(Store().GetCurrentInfiniteTowerIndex(), 2) << "the next floor is current";
    EXPECT_EQ(Tower()->FloorText()->Text(), TableUtil::FindInfinityTowerData(2)->name);
    Run([] { return false; }, 2500ms);
    Shot("tower-window-next-floor");

    // A reload before the clear is accepted could bring back a snapshot without it.
    ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s)) << "the clear record was not accepted";
    Store().PlayerData->save_count = -1;  // a marker the snapshot replaces
    OnlineManager::Instance().OnDataRefresh();
    // Without the -1 marker this wait would pass at once on the old data.
    ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s)) << "no snapshot";
    // The step counts cleared floors while the current index names the next one to fight: after
    // floor 1 is won, the step is 1 and the index is 2.
    EXPECT_EQ(Store().PlayerData->infinite_tower_step, 1) << "the server keeps the clear";
}

} // namespace
