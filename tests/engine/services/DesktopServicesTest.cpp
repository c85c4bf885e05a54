// Desktop providers: adverts end as configured, sign-in is unavailable, the notification schedule survives restarts.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/GameSignIn.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/RewardedAds.h"

using engine::DesktopRewardedAds;

// Calls the desktop ad, sign-in and notification providers directly and records what their
// callbacks report. Ad cases run from a table: the mode text is parsed, listeners are attached,
// then the provider is initialised and an ad shown. Notification tests share a per-process folder,
// and a second object on the same file plays the part of a restart. The checks read their results
// right after each call, so callbacks have to run before the call returns.
struct AdModeCase {
    const char* text;
    const char* heard; // "completed", "skipped" or ""
    // Expected after Initialize; before it, the test wants false in every mode.
    bool ready;
};

class DesktopAds : public ::testing::TestWithParam<AdModeCase> {};

TEST_P(DesktopAds, EndAsConfigured) {
    DesktopRewardedAds ads(DesktopRewardedAds::ParseMode(GetParam().text));
    std::string heard;
    ads.Completed().Add([&](std::string_view p) { heard = "completed:" + std::string(p); });
    ads.Skipped().Add([&](std::string_view p) { heard = "skipped:" + std::string(p); });
    EXPECT_FALSE(ads.IsRewardedReady("idle_box")) << "nothing is ready before initialisation";
    ads.Initialize();
    EXPECT_EQ(ads.IsRewardedReady("idle_box"), GetParam().ready);
    ads.ShowRewarded("idle_box");
    // An empty expected text means neither listener ran, as heard starts empty. For "skip" the
    // result is "skipped:idle_box", so the event must also carry the name given to ShowRewarded.
    EXPECT_EQ(heard, *GetParam().heard ? std::string(GetParam().heard) + ":idle_box" : "");
}

// The last row shows that a text which names no mode acts like "complete".
INSTANTIATE_TEST_SUITE_P(Modes, DesktopAds,
                         ::testing::Values(AdModeCase{"complete", "completed", true}, AdModeCase{"skip", "skipped", true},
                                           AdModeCase{"unavailable", "", false},
                                           AdModeCase{"anything", "completed", true}));

TEST(DesktopSignIn, ReportsNotAvailable) {
    engine::DesktopGameSignIn signIn;
    std::vector<bool> outcomes;
    // Attached before Initialize, because exactly one false outcome must have arrived by the time
    // that call returns.
    signIn.SignInEvents().Add([&](bool ok) { outcomes.push_back(ok); });
    signIn.Initialize();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(signIn.IsAuthenticated());
    EXPECT_EQ(signIn.GetServerAuthCode(), "");
    // Starts as "x" so that a callback that never runs cannot pass for an empty code.
    std::string code = "x";
    signIn.GetAnotherServerAuthCode(true, [&](std::string c) { code = c; });
    EXPECT_EQ(code, "");
}

class FileNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / (std::string("platform_notifications_test-") + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<engine::PendingNotification> Pending(engine::ILocalNotifications& n) {
        std::vector<engine::PendingNotification> out;
        // The callback writes to a local by reference, which works only because it runs before
        // GetPending returns.
        n.GetPending([&](std::vector<engine::PendingNotification> p) { out = std::move(p); });
        return out;
    }
    std::filesystem::path dir;
};

TEST_F(FileNotifications, TheScheduleSurvivesARestartAndCancelsById) {
    const auto file = dir / "n.json";
    std::string first;
    {
        // The scope destroys this object before the next one opens the file, so whatever the
        // second one knows has to come from disk.
        engine::FileLocalNotifications n(file);
        n.Initialize();
        first = n.Schedule({"제목", "sub", "본문", "cat"}, 1000);
        n.Schedule({"two", "", "", "cat"}, 2000);
        n.Cancel(first);
    }
    engine::FileLocalNotifications again(file);
    again.Initialize();
    auto pending = Pending(again);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].content.title, "two");
    EXPECT_EQ(pending[0].fireAtLocalSeconds, 2000);
    // The first id was cancelled in the earlier run, yet it must not be handed out again. The id
    // state therefore has to outlive both the cancel and the object.
    EXPECT_NE(again.Schedule({"three", "", "", ""}, 3000), first) << "ids are not reused across runs";
}

TEST_F(FileNotifications, AnUnreadableFileIsSetAsideNotLost) {
    // Broken JSON, and members of another type than written (found by the notifications fuzzer: these threw).
    for (const char* text : {"{ broken", R"({"nextId":3,"pending":[{"id":"2","fireAtLocal":"x"}]})",
                             R"({"nextId":"3","pending":[]})", R"({"pending":[{"id":"1","title":5}]})"}) {
        const auto file = dir / "n.json";
        std::filesystem::path aside = file;
        aside += ".corrupt";
        // The rounds share one path, so the file set aside by the previous round must go, or the
        // exists check below would pass without a new one.
        std::filesystem::remove(aside);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the provider reads it.
        std::ofstream(file) << text;
        engine::FileLocalNotifications n(file);
        n.Initialize();
        EXPECT_TRUE(Pending(n).empty()) << text;
        EXPECT_TRUE(std::filesystem::exists(aside)) << text;
    }
}
