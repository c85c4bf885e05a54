// Shared fixture of the lobby tests: the shared UI fixture with a fighter of the sample tables, a world driver on
// frozen clocks and a steady connection, and the main scene with its lobby.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/time/DateTime.h"
#include "engine/testing/TestDriver.h"
#include "player/UserManager.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "tests/support/SharedUiTestSupport.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldConnection.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/GameEventManager.h"
#include "world/math/RandomSource.h"

namespace lobby_test {

/// Sets the game clock to `now` (kept in its own file: the clock's header clashes with the world events').
void SetGameClock(DateTime now);
/// Makes the quests (in the same file, for the same reason); called once the clock reads the fixture's noon, as
/// the quests date their resets from it. The online facade and the chat are the cases' own to make: with the
/// facade the lobby asks the server for its mail count as it opens, and the chat reads the environment.
void MakeLobbyManagers();

/// A connection that stays up.
class SteadyConnection final : public WorldConnection {
public:
    NetConnectionStep ConnectionState() const override { return NetConnectionStep::ConnectedToConnector; }
    void Reconnect() override {}
};

class LobbyTest : public ui_test::SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        DelayActionManager::Instance().Initialize();
        GameManagerDef def;
        def.tickClock = std::make_shared<engine::testing::ManualClock>();
        def.renderClock = std::make_shared<engine::testing::ManualClock>();
        def.animationClock = std::make_shared<engine::testing::ManualClock>();
        def.random = std::make_shared<SeededRandomSource>(7);
        def.connection = std::make_shared<SteadyConnection>();
        GameManager::Create(std::move(def));
        UserManager& store = UserManager::Instance();
        NetPlayerData& player = Player();
        player.pid = 7001;
        player.level = 10;
        store.Pid = 7001;
        store.ActorId = 10000;
        store.JobType = JOB_TYPE::FIGHTER;
        SetCleared(0);
        SetNow(Noon());
        MakeLobbyManagers();
    }
    void TearDown() override {
        GameEventManager::Instance().Clear();
        if (!GameManager::IsNull()) GameManager::Instance().DestroyWorld();
        DelayActionManager::Instance().Clear();
        GameEventManager::Instance().Clear();
        SharedUiTest::TearDown();
    }

    /// The player's last cleared stage (0: none).
    void SetCleared(int32_t stage) {
        UserManager& store = UserManager::Instance();
        store.StageClearDatas.clear();
        for (int32_t i = 1; i <= stage; ++i) {
            auto clear = std::make_unique<NetStageClearData>();
            clear->attr_idx = i;
            store.StageClearDatas.push_back(std::move(clear));
        }
    }

    /// The main scene with the lobby open on its stage tab and the idle world built.
    UiLobbyWindow& OpenLobby() {
        MainUiController& root = LoadMainScene();
        driver.RunUntil([] { return GameManager::Instance().GetWorld() != nullptr && !GM::IsLockedWorld(); }, 120);
        UiLobbyWindow* lobby = root.UiLobbyWindow();
        EXPECT_NE(lobby, nullptr);
        return *lobby;
    }
    /// The game clock reads `now` from here on (it moves on with the real time).
    void SetNow(DateTime now) { SetGameClock(now); }
    /// A fixed noon the tests start from.
    static DateTime Noon() { return DateTime(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc); }

    /// The lobby of the main scene, opened on the first call.
    UiLobbyWindow& Lobby() {
        if (!_lobby) _lobby = &OpenLobby();
        return *_lobby;
    }
    /// Frames until no world is being built.
    void SettleWorld() { driver.RunUntil([] { return !GM::IsLockedWorld(); }, 120); }
    MainUiController& Root() { return *UiUtil::GetMainUiController(); }

private:
    UiLobbyWindow* _lobby = nullptr;
};

} // namespace lobby_test
