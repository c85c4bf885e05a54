// Adverts and the game-service login's own steps with the service doubles and no game server: what the player
// sees. The login's exchanges with the server are tested against the development server (tests/e2e/platform).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/services/MobileServices.h"
#include "engine/services/ServiceDoubles.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Label.h"
#include "net/requests/NetBindLoginPlatform.h"
#include "net/requests/NetLoadLoginPlatformBind.h"
#include "player/UserManager.h"
#include "player/ads/AdManager.h"
#include "records/json/NetJson.h"
#include "shell/platform/PlatformManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleGame.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiNetworkLoadingWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "tests/support/Managers.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        WireGame(driver.App(), test_support::SampleGame());
        // Made by the title in a run, which these cases skip.
        UserManager::CreateInstance();
        auto signInDouble = std::make_unique<engine::testing::ScriptedGameSignIn>();
        auto adsDouble = std::make_unique<engine::testing::ScriptedRewardedAds>();
        signIn = signInDouble.get();
        ads = adsDouble.get();
        engine::MobileServices::SetSignIn(std::move(signInDouble));
        engine::MobileServices::SetAds(std::move(adsDouble));
    }
    void TearDown() override { engine::MobileServices::Reset(); }
    std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        return toast && toast->TextMessage() ? toast->TextMessage()->Text() : std::string();
    }

    engine::testing::TestDriver driver;
    engine::testing::ScriptedGameSignIn* signIn = nullptr;
    engine::testing::ScriptedRewardedAds* ads = nullptr;
};

// ---- Adverts ----

TEST_F(PlatformTest, PlacementsAreMadeInOrderOnceTheServiceIsUp) {
    ads->initializeCompletes = false;
    // Made by the first game in a run; its creation starts the advert service as the case has set it up.
    AdManager::CreateInstance();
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
    // Made by the first game in a run; its creation starts the advert service as the case has set it up.
    AdManager::CreateInstance();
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
    // Made by the first game in a run; its creation starts the advert service as the case has set it up.
    AdManager::CreateInstance();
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

TEST_F(PlatformTest, TheGuestWaitGivesUpAfterItsTimeLimit) {
    // No game server: the lookup is refused and the guest account never comes.
    UserManager::Instance().Uid = 0;
    PlatformManager& platform = PlatformManager::Instance();
    platform.Login();
    driver.RunFor(PlatformManager::GuestWaitSeconds + 1, 0.5);
    EXPECT_FALSE(platform.IsWaiting());
    EXPECT_EQ(signIn->anotherCodeCalls, 0) << "nothing was bound";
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
    EXPECT_EQ(signIn->serverAuthCodeCalls, 0) << "no lookup without a sign-in";
    EXPECT_EQ(Toast(), "로그인에 실패하였습니다.");
    auto* cover = UiNetworkLoadingWindow::Instance();
    EXPECT_TRUE(!cover || !cover->IsOpen(true)) << "the network cover does not stay up";
}

TEST_F(PlatformTest, SignInOnTheThirdCheckLooksTheBindUp) {
    signIn->signedInFromCheck = 3;
    UserManager::Instance().Uid = 9;
    PlatformManager::Instance().Login();
    driver.RunFor(1.5, 0.25);
    EXPECT_EQ(signIn->serverAuthCodeCalls, 0);
    driver.RunFor(1.0, 0.25);
    EXPECT_EQ(signIn->serverAuthCodeCalls, 1) << "the lookup takes the code once the sign-in holds";
}

TEST_F(PlatformTest, TheEditorRefusesWithAMessage) {
    PlatformManager& platform = PlatformManager::Instance();
    platform.SetPlatformType(PLATFORM_TYPE::EDITOR);
    platform.Login();
    driver.Frame();
    EXPECT_EQ(Toast(), "EDITOR 모드에서는 사용할수 없습니다.");
    EXPECT_FALSE(platform.IsWaiting());
}

// A lookup that says OK but names no usable account never replaces the stored one (a bind of a login to nothing,
// or a password that was no text, would leave the device with no account on its next start).
TEST_F(PlatformTest, ABoundAccountWithoutAnIdOrPasswordLeavesTheStoredAccount) {
    UserManager::SaveUid(41);
    UserManager::SavePw("kept-secret");
    UserManager::Instance().Uid = 41;
    const struct {
        int64_t bindUid;
        const char* pw;
    } replies[] = {{0, "new-secret"}, {-7, "new-secret"}, {52, ""}};
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.bindUid);
        // A request from the pool, as the lookup's reply hands it over: the refusal gives it back too.
        auto* ev = InstancePoolManager::Instance().AddInstance<NetLoadLoginPlatformBind>();
        ev->resultCode = 1;
        ev->bindUid = reply.bindUid;
        ev->guestPlatformId = reply.pw;
        PlatformManager::Instance().OnLoadLoginPlatformBind(ev);
        EXPECT_EQ(InstancePoolManager::Instance().UsedCount<NetLoadLoginPlatformBind>(), 0u);
        driver.Frame();
        // Outside the title the switch is asked first; whatever is asked, the player's yes must not store it.
        if (UiMessagePopupWindow::IsInstance() && UiMessagePopupWindow::Instance()->IsOpen(false))
            UiMessagePopupWindow::Instance()->ButtonOne()->OnClick().Invoke();
        driver.Frame();
        EXPECT_EQ(UserManager::GetSavedUid(), 41);
        EXPECT_EQ(UserManager::GetSavedPw(), "kept-secret");
        EXPECT_EQ(UserManager::Instance().Uid, 41);
    }
}

TEST(PlatformReplies, MalformedRepliesReadAsFailures) {
    engine::testing::TestDriver driver;
    test_support::MakeManagers<NetManager, NetRequestWatch>();
    NetLoadLoginPlatformBind request;
    int calls = 0;
    // Without a connection the request is refused with a failure, at a fixed step as every request is.
    request.Send(7, "t", "u", [&](NetLoadLoginPlatformBind& r) {
        ++calls;
        EXPECT_NE(r.resultCode, 1);
    });
    EXPECT_EQ(calls, 0) << "never called back inside Send";
    ASSERT_TRUE(driver.RunUntil([&] { return calls > 0; }, 200));
    EXPECT_EQ(calls, 1);
    request.OnResponse(NetReply::FromJson({{"resultCode", "ok"}, {"bindUid", 5}}));
    EXPECT_EQ(request.resultCode, 0) << "a result code that is not a number is no success";
    EXPECT_EQ(request.bindUid, 0);
    request.OnResponse(NetReply::FromJson({{"resultCode", 1}, {"bindUid", 9007199254740993LL}, {"guestPlatformId", "pw"}}));
    EXPECT_EQ(request.bindUid, 9007199254740993LL) << "64-bit ids arrive whole";
    EXPECT_EQ(request.guestPlatformId, "pw");
    request.OnResponse(NetReply::FromJson({{"resultCode", 1}, {"bindUid", 1.5}, {"guestPlatformId", "pw"}}));
    EXPECT_TRUE(request.Failed()) << "an account id that is no integer fails the reply";
    EXPECT_EQ(request.bindUid, 0);
    EXPECT_EQ(request.guestPlatformId, "") << "nothing of a failed reply is taken";
}

} // namespace
