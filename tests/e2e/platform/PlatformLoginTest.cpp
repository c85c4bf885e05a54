// Game-service login against the development server: the bind lookup, binding the current account, the guest
// account made for a binding, and a login bound to another account in the main scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/services/MobileServices.h"
#include "engine/services/ServiceDoubles.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "shell/platform/PlatformManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/e2e/net/DevServer.h"
#include "tests/support/SampleGame.h"
#include "ui/framework/UiMessagePopupWindow.h"

using namespace std::chrono_literals;

namespace {

class PlatformLogin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Error().empty()) << server.Error();
        folder = std::filesystem::temp_directory_path() /
                 ("platform-login-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        WireGame(driver.App(), test_support::SampleGame());
        auto signInDouble = std::make_unique<engine::testing::ScriptedGameSignIn>();
        signIn = signInDouble.get();
        engine::MobileServices::SetSignIn(std::move(signInDouble));
        UserManager::CreateInstance();
        // The facade's own road up to the connection; "enter" is the test's to send.
        OnlineManager& online = OnlineManager::Instance();
        online.SetServerState(R"({"State":0,"Version":"1.0.0.3","MinVersion":"0.0.0.0","AosInfos":[{"Host":"127.0.0.1","Port":)" +
                              std::to_string(server.ConnectorPort()) + "}]}");
        ASSERT_TRUE(online.ChooseServerAndConnect());
        ASSERT_TRUE(Run([] { return NetManager::Instance().ConnectionState() == NetConnectionStep::ConnectedToConnector; }));
    }
    void TearDown() override {
        NetManager::Instance().RemoveNetClient();
        engine::MobileServices::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    bool Run(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            driver.Frame(0.05);
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    /// "enter" as a new guest; returns its account id.
    int64_t EnterAsGuest() {
        OnlineManager& online = OnlineManager::Instance();
        online.SetContextId(0, "");
        const int64_t before = UserManager::Instance().Uid;
        online.SendEnter();
        EXPECT_TRUE(Run([&] { return UserManager::Instance().Uid != 0 && UserManager::Instance().Uid != before; }));
        return UserManager::Instance().Uid;
    }
    /// The login's proof the development server accepts, once per code asked for.
    void Codes(const std::string& userId, int count) {
        signIn->userId = userId;
        for (int i = 0; i < count; ++i) signIn->codes.push_back("dev-auth:" + userId);
    }
    bool Bound() const { return UserManager::Instance().IsBindedPlatformType(LOGIN_PLATFORM_TYPE::GOOGLEPLAY); }
    bool Asking() const {
        if (!UiMessagePopupWindow::IsInstance()) return false;
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        return box && box->IsOpen(false);
    }

    DevServer server{10};
    engine::testing::TestDriver driver;
    engine::testing::ScriptedGameSignIn* signIn = nullptr;
    std::filesystem::path folder;
};

TEST_F(PlatformLogin, AnUnboundLoginBindsTheAccountAndALaterLoginOfAnotherAccountAsksFirst) {
    const int64_t first = EnterAsGuest();
    PlatformManager& platform = PlatformManager::Instance();
    Codes("player-1", 2);
    platform.Login();
    // The lookup finds nothing bound; the account is bound with a fresh code and the server's push confirms it.
    ASSERT_TRUE(Run([&] { return Bound(); })) << "no bind confirmed";
    EXPECT_EQ(signIn->serverAuthCodeCalls, 1) << "the held code serves the lookup";
    EXPECT_EQ(signIn->anotherCodeCalls, 1) << "the bind asks for a fresh one";
    EXPECT_TRUE(signIn->lastReAuthenticate);
    EXPECT_FALSE(platform.IsWaiting());

    // The same login again: bound to this very account, nothing more is sent.
    Codes("player-1", 1);
    platform.Login();
    ASSERT_TRUE(Run([&] { return signIn->codes.empty(); }));
    driver.Frames(20, 0.05);
    EXPECT_EQ(signIn->anotherCodeCalls, 2) << "a held code is used once; the second login asks for a fresh one";
    EXPECT_EQ(UserManager::Instance().Uid, first);
    EXPECT_FALSE(Asking());

    // Another guest on this device meets the login bound to the first account: the player is asked first.
    const int64_t second = EnterAsGuest();
    ASSERT_NE(second, first);
    Codes("player-1", 1);
    platform.Login();
    ASSERT_TRUE(Run([&] { return Asking(); })) << "no question before the guest account is replaced";
    EXPECT_EQ(UserManager::Instance().Uid, second) << "nothing replaced before the player agrees";
}

TEST_F(PlatformLogin, WithoutAnAccountAGuestIsMadeAndThenBound) {
    ASSERT_EQ(UserManager::Instance().Uid, 0);
    Codes("player-2", 2);
    PlatformManager& platform = PlatformManager::Instance();
    platform.Login();
    ASSERT_TRUE(Run([&] { return Bound(); }, 15s)) << "the guest account was not made and bound";
    EXPECT_NE(UserManager::Instance().Uid, 0);
    EXPECT_FALSE(platform.IsWaiting());
}

} // namespace
