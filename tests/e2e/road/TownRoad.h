// TownRoad: the road tests that walk from the lobby's town tab to its NPCs: a new guest in the lobby, requests by
// name, the town tab, the toast and message box, and the store against a fresh snapshot of the server.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "net/NetManager.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "records/NetFullPlayerData.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "shell/scene/SceneController.h"
#include "tests/e2e/net/EconomySession.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

namespace road {

class TownRoad : public RoadTest {
protected:
    /// A development server and the game wired against it, started at the intro scene; `prefix` names the folder.
    void StartRoad(const std::string& prefix) {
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

    /// A new guest player, through the title, into the main scene's lobby; the development routes ("grant",
    /// "sendMail") known.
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
        std::vector<NetReply> replies;
        NetManager::Instance().Send(name, body, [&](const NetReply& reply) { replies.push_back(reply); });
        EXPECT_TRUE(Run([&] { return !replies.empty(); }, std::chrono::seconds(10))) << "no reply to " << name;
        return replies.empty() ? NetReply() : replies.front();
    }
    /// No record of the player's is kept unsent or unanswered.
    bool NoRecordKept() {
        for (const auto& kept : GameRecorder::PendingRecords())
            if (kept.Pid == Store().Pid) return false;
        return true;
    }
    /// A fresh snapshot of the player from the server.
    NetFullPlayerData Snapshot() {
        NetFullPlayerData snapshot;
        EXPECT_TRUE(DecodeFullPlayerData(Call("getFullPlayerData", NetJson::object()).Root(), snapshot));
        return snapshot;
    }
    /// The store against a fresh snapshot, once the server took every record made so far; the snapshot is kept
    /// in `snapshot` for further checks.
    void ExpectStoreMatchesSnapshot(const std::string& after, NetFullPlayerData* snapshot = nullptr) {
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, std::chrono::seconds(15))) << "records kept after " << after;
        NetFullPlayerData fresh;
        ASSERT_TRUE(DecodeFullPlayerData(Call("getFullPlayerData", NetJson::object()).Root(), fresh));
        EXPECT_EQ(VisibleState::Of(Store()), VisibleState::Of(fresh)) << "after " << after;
        if (snapshot) *snapshot = std::move(fresh);
    }
    /// The town tab of the lobby, opened by its footer button.
    UiLobbyBodyTownWindow* TownTab() {
        UiLobbyWindow* lobby = Root().UiLobbyWindow();
        if (lobby->GetFooterMenuTab()->CurrentTabType() != UiLobbyTabType::TOWN) {
            EXPECT_TRUE(probe->Tap("MainSceneManager/MainCanvas/UiLobbyWindow/footerMenuTab/buttonTab0")) << probe->LastError();
        }
        EXPECT_TRUE(Run([&] { return !GM::IsLockedWorld() && dynamic_cast<UiLobbyBodyTownWindow*>(lobby->GetCurrentBodyWindow()); },
                        std::chrono::seconds(30)));
        return dynamic_cast<UiLobbyBodyTownWindow*>(lobby->GetCurrentBodyWindow());
    }
    /// Presses the first button of the open message box, whose text is `expected`.
    void Confirm(const std::string& expected) {
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        ASSERT_TRUE(box && box->IsOpen(false)) << "no message box";
        EXPECT_EQ(box->TextMessage()->Text(), expected);
        box->OnClickOk();
    }
    /// The toast's text while it shows, else empty.
    std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        return toast && toast->IsOpen(false)
                   ? engine::FindNamedDescendant(toast->Owner(), "textMessage")->GetComponent<engine::Label>()->Text()
                   : "";
    }
};

} // namespace road
