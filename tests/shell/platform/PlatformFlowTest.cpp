// Adverts and game-service login with the service doubles and the stand-in server: what the player sees and what
// the server is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/resources/ResourceManager.h"
#include "engine/services/MobileServices.h"
#include "engine/services/ServiceDoubles.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Label.h"
#include "net/client/NetJson.h"
#include "net/requests/NetBindLoginPlatform.h"
#include "net/requests/NetLoadLoginPlatformBind.h"
#include "player/UserManager.h"
#include "player/ads/AdManager.h"
#include "shell/platform/PlatformManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleGame.h"
#include "ui/popups/UiNetworkLoadingWindow.h"
#include "ui/popups/UiSimpleMessagePopupWindow.h"

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        WireGame(driver.App(), test_support::SampleGame());
        auto signInDouble = std::make_unique<engine::testing::ScriptedGameSignIn>();
        auto adsDouble = std::make_unique<engine::testing::ScriptedRewardedAds>();
        signIn = signInDouble.get();
        ads = adsDouble.get();
        engine::MobileServices::SetSignIn(std::move(signInDouble));
        engine::MobileServices::SetAds(std::move(adsDouble));
        NetLoadLoginPlatformBind::SetStandInServer([this](const NetLoadLoginPlatformBind& r, NetJson& reply) {
            lookups.push_back(r.platformToken);
            reply = bindReply;
        });
        NetBindLoginPlatform::SetStandInServer([this](const NetBindLoginPlatform& r, NetJson& reply) {
            binds.push_back(r.platformToken);
            reply = {{"resultCode", 1}, {"platformType", r.sentPlatformType}};
        });
    }
    void TearDown() override {
        NetLoadLoginPlatformBind::SetStandInServer(nullptr);
        NetBindLoginPlatform::SetStandInServer(nullptr);
        engine::MobileServices::Reset();
    }
    std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        return toast && toast->TextMessage() ? toast->TextMessage()->Text() : std::string();
    }

    engine::testing::TestDriver driver;
    engine::testing::ScriptedGameSignIn* signIn = nullptr;
    engine::testing::ScriptedRewardedAds* ads = nullptr;
    NetJson bindReply = NetJson::object();
    std::vector<std::string> lookups;
    std::vector<std::string> binds;
};

// ---- Adverts ----

TEST_F(PlatformTest, PlacementsAreMadeInOrderOnceTheServiceIsUp) {
    ads->initializeCompletes = false;
    AdManager& manager = AdManager::Instance();
    driver.Frames(2);
    EXPECT_EQ(ads->Count("create:stat_reset"), 0);
    ads->initialized = true;
    driver.Frame();
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"init", "create:stat_reset", "create:idle_box",
                                                    "create:gacha_costume", "create:gacha_equipment",
                                                    "load:stat_reset", "load:idle_box", "load:gacha_costume",
                                                    "load:gacha_equipment"}));
    EXPECT_EQ(manager.GetAdPlacement(AD_TYPE::GACHA_COSTUME), "gacha_costume");
}

struct AdCase {
    const char* name;
    bool ready;
    int outcome; // 0 completed, 1 skipped
    std::vector<bool> heard;
    bool message;
};

class AdFlow : public PlatformTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdFlow, TheCallbackHearsTheOutcomeOnce) {
    AdManager& manager = AdManager::Instance();
    driver.Frame();
    if (GetParam().ready) ads->ready.insert("idle_box");
    std::vector<bool> heard;
    manager.PlayAd(AD_TYPE::IDLE_BOX, [&](bool watched) { heard.push_back(watched); });
    if (GetParam().outcome == 0) ads->FireCompleted("idle_box");
    else ads->FireSkipped("idle_box");
    ads->FireCompleted("idle_box"); // a late event with nothing pending does nothing
    EXPECT_EQ(heard, GetParam().heard);
    EXPECT_EQ(ads->Count("show:idle_box"), GetParam().ready ? 1 : 0);
    EXPECT_EQ(Toast() == "현재 시청가능한 광고가 없습니다.\n잠시후 다시 시도해주세요.", GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdFlow,
                         ::testing::Values(AdCase{"completed", true, 0, {true}, false},
                                           AdCase{"skipped", true, 1, {false}, false},
                                           AdCase{"unavailable", false, 0, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, ASecondPlayReplacesThePendingCallback) {
    AdManager& manager = AdManager::Instance();
    driver.Frame();
    ads->ready.insert("stat_reset");
    int first = 0, second = 0;
    manager.PlayAd(AD_TYPE::STAT_RESET, [&](bool) { ++first; });
    manager.PlayAd(AD_TYPE::STAT_RESET, [&](bool) { ++second; });
    ads->FireCompleted("stat_reset");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// ---- Game-service login ----

TEST_F(PlatformTest, ABoundAccountInTheMainSceneAsksBeforeReplacingTheGuest) {
    UserManager::Instance().Uid = 11;
    bindReply = {{"resultCode", 1}, {"bindUid", 77}, {"guestPlatformId", "pw77"}};
    PlatformManager::Instance().Login();
    driver.Frame();
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0], "code-1");
    EXPECT_EQ(UserManager::Instance().Uid, 11) << "nothing replaced before the player agrees";
    EXPECT_TRUE(binds.empty());
}

TEST_F(PlatformTest, ABoundAccountThatIsThisOneOnlyRefreshes) {
    UserManager::Instance().Uid = 77;
    bindReply = {{"resultCode", 1}, {"bindUid", 77}, {"guestPlatformId", "pw77"}};
    PlatformManager::Instance().Login();
    EXPECT_EQ(lookups.size(), 1u);
    EXPECT_TRUE(binds.empty());
    EXPECT_EQ(UserManager::Instance().Uid, 77);
}

TEST_F(PlatformTest, AnUnboundLoginBindsTheCurrentAccountWithAFreshCode) {
    UserManager::Instance().Uid = 11;
    bindReply = {{"resultCode", 0}};
    PlatformManager& platform = PlatformManager::Instance();
    platform.Login();
    ASSERT_EQ(lookups, std::vector<std::string>{"code-1"});
    ASSERT_EQ(binds, std::vector<std::string>{"code-2"}) << "the held code is used once, later requests get fresh ones";
    EXPECT_TRUE(signIn->lastReAuthenticate);
    EXPECT_EQ(platform.CurrentServerAuthcode(), "code-1");
    platform.Login();
    EXPECT_EQ(lookups.back(), "code-3") << "a second login sends a fresh code, not the held one";
}

TEST_F(PlatformTest, WithoutAnAccountTheGuestWaitBindsOnceTheGuestExists) {
    UserManager::Instance().Uid = 0;
    bindReply = {{"resultCode", 0}};
    PlatformManager& platform = PlatformManager::Instance();
    platform.Login();
    driver.Frames(3);
    EXPECT_TRUE(binds.empty());
    EXPECT_TRUE(platform.IsWaiting());
    UserManager::Instance().Uid = 5; // what "enter" does when it creates the guest account
    driver.Frames(2);
    EXPECT_EQ(binds.size(), 1u);
    EXPECT_FALSE(platform.IsWaiting());
}

TEST_F(PlatformTest, TheGuestWaitGivesUpAfterItsTimeLimit) {
    UserManager::Instance().Uid = 0;
    bindReply = {{"resultCode", 0}};
    PlatformManager& platform = PlatformManager::Instance();
    platform.Login();
    driver.RunFor(PlatformManager::GuestWaitSeconds + 1, 0.5);
    EXPECT_FALSE(platform.IsWaiting());
    EXPECT_TRUE(binds.empty());
    EXPECT_EQ(Toast(), "계정연동에 실패하였습니다.");
}

TEST_F(PlatformTest, SignInThatNeverCompletesEndsAfterTenChecksWithAMessage) {
    signIn->signedInFromCheck = 0; // never
    PlatformManager& platform = PlatformManager::Instance();
    platform.Login();
    driver.RunFor(8.5, 0.25);
    EXPECT_TRUE(platform.IsWaiting());
    driver.RunFor(2, 0.25);
    EXPECT_FALSE(platform.IsWaiting());
    EXPECT_EQ(signIn->authChecks, PlatformManager::SignInChecks);
    EXPECT_TRUE(lookups.empty());
    EXPECT_EQ(Toast(), "로그인에 실패하였습니다.");
    auto* cover = UiNetworkLoadingWindow::Instance();
    EXPECT_TRUE(!cover || !cover->IsOpen(true)) << "the network cover does not stay up";
}

TEST_F(PlatformTest, SignInOnTheThirdCheckLooksTheBindUp) {
    signIn->signedInFromCheck = 3;
    UserManager::Instance().Uid = 9;
    bindReply = {{"resultCode", 1}, {"bindUid", 9}, {"guestPlatformId", "p"}};
    PlatformManager::Instance().Login();
    driver.RunFor(1.5, 0.25);
    EXPECT_TRUE(lookups.empty());
    driver.RunFor(1.0, 0.25);
    EXPECT_EQ(lookups.size(), 1u);
}

TEST_F(PlatformTest, TheEditorRefusesWithAMessage) {
    PlatformManager& platform = PlatformManager::Instance();
    platform.SetPlatformType(PLATFORM_TYPE::EDITOR);
    platform.Login();
    driver.Frame();
    EXPECT_EQ(Toast(), "EDITOR 모드에서는 사용할수 없습니다.");
    EXPECT_FALSE(platform.IsWaiting());
}

TEST(PlatformReplies, MalformedRepliesReadAsFailures) {
    NetLoadLoginPlatformBind request;
    int calls = 0;
    NetLoadLoginPlatformBind::SetStandInServer([](const NetLoadLoginPlatformBind&, NetJson& reply) {
        reply = {{"resultCode", "1"}, {"bindUid", 5}};
    });
    request.Send(7, "t", "u", [&](NetLoadLoginPlatformBind* r) {
        ++calls;
        EXPECT_EQ(r->resultCode, 0);
        EXPECT_EQ(r->bindUid, 0);
    });
    NetLoadLoginPlatformBind::SetStandInServer([](const NetLoadLoginPlatformBind&, NetJson& reply) {
        reply = {{"resultCode", 1}, {"bindUid", 9007199254740993LL}, {"guestPlatformId", 3}};
    });
    request.Send(7, "t", "u", [&](NetLoadLoginPlatformBind* r) {
        ++calls;
        EXPECT_EQ(r->bindUid, 9007199254740993LL) << "64-bit ids arrive whole";
        EXPECT_EQ(r->guestPlatformId, "") << "a password that is not text is not taken";
    });
    NetLoadLoginPlatformBind::SetStandInServer(nullptr);
    EXPECT_EQ(calls, 2);
}

} // namespace
