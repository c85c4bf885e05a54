// What the roads through the town's non-player characters share: a new player in the lobby, requests by name
// with their replies, the store compared with a fresh snapshot of the server, and the town tab.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "net/NetManager.h"
#include "records/NetFullPlayerData.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "tests/e2e/net/EconomySession.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

namespace road {

class TownRoadTest : public RoadTest {
protected:
    /// The game on a new development server, its folder named after `prefix`.
    void StartGame(const std::string& prefix) {
        framePause = std::chrono::milliseconds(2);
        const std::string prepared = PrepareRoad(prefix, tmp, server);
        ASSERT_TRUE(prepared.empty()) << prepared;
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        WireRoadGame(driver->App(), tmp);
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    UserManager& Store() { return UserManager::Instance(); }
    MainUiController& Root() { return *UiUtil::GetMainUiController(); }

    /// A new guest player, through the title, into the main scene's lobby; the developer routes known.
    void EnterLobby() {
        using namespace std::chrono_literals;
        LogInNewGuest();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Run([&] {
            MainUiController* root = UiUtil::GetMainUiController();
            UiLobbyWindow* lobby = root ? root->UiLobbyWindow() : nullptr;
            return lobby && lobby->IsOpen(false) && !GameManager::IsNull() && GM::GetWorld() && !GM::IsLockedWorld();
        }, 30s)) << "no lobby";
        NetManager::Instance().AddPacketDest("grant", "data.devHandler.");
        NetManager::Instance().AddPacketDest("sendMail", "data.economyDevHandler.");
    }
    /// A request by name and its reply, or no document after the wait.
    NetReply Call(const std::string& name, const NetJson& body) {
        using namespace std::chrono_literals;
        std::vector<NetReply> replies;
        NetManager::Instance().Send(name, body, [&](const NetReply& reply) { replies.push_back(reply); });
        EXPECT_TRUE(Run([&] { return !replies.empty(); }, 10s)) << "no reply to " << name;
        return replies.empty() ? NetReply() : replies.front();
    }
    NetFullPlayerData Snapshot() {
        NetFullPlayerData snapshot;
        EXPECT_TRUE(DecodeFullPlayerData(Call("getFullPlayerData", NetJson::object()).Root(), snapshot));
        return snapshot;
    }
    void ExpectStoreMatchesSnapshot(const std::string& after) {
        EXPECT_EQ(VisibleState::Of(Store()), VisibleState::Of(Snapshot())) << "after " << after;
    }
    /// The town tab of the lobby, opened by its footer button.
    UiLobbyBodyTownWindow* TownTab() {
        using namespace std::chrono_literals;
        UiLobbyWindow* lobby = Root().UiLobbyWindow();
        if (lobby->GetFooterMenuTab()->CurrentTabType() != UiLobbyTabType::TOWN) {
            EXPECT_TRUE(probe->Tap("MainSceneManager/MainCanvas/UiLobbyWindow/footerMenuTab/buttonTab0")) << probe->LastError();
        }
        EXPECT_TRUE(Run([&] { return !GM::IsLockedWorld() && dynamic_cast<UiLobbyBodyTownWindow*>(lobby->GetCurrentBodyWindow()); }, 30s));
        return dynamic_cast<UiLobbyBodyTownWindow*>(lobby->GetCurrentBodyWindow());
    }
};

} // namespace road
