// The profile popup's tabs: the detailed stats with the console, the stat reset after a watched or a skipped
// advert, and the option tab's ids, volumes without writing them, slider changes stored, and the binding.
#include "tests/screens/inventory/InventoryTestSupport.h"

#include <memory>
#include <string>

#include "core/audio/SoundManager.h"
#include "engine/services/MobileServices.h"
#include "engine/services/ServiceDoubles.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Selectable.h"
#include "player/ads/AdManager.h"
#include "screens/lobby/UiLobbyProfilePopupWindow.h"
#include "screens/lobby/UiProfileTabs.h"
#include "screens/lobby/UiStatConsole.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"

using namespace inventory_test;

namespace {

using D = UiProfileStatWindow::DETAIL_STAT_TYPE;
using M = MAIN_STAT_TYPE;

// Runs the profile popup with a scripted advert service, so a test decides itself whether an
// advert was watched or skipped. Stats and Options each open the popup if needed and switch to
// their tab, so tests can call them without preparing the window.
class ProfileTabsTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        auto adsDouble = std::make_unique<engine::testing::ScriptedRewardedAds>();
        // Taken before the move, after which adsDouble is empty. The service owns the double from
        // then on, and the tests steer it through this pointer.
        ads = adsDouble.get();
        // The double is installed before the AdManager is created, so the manager finds it from
        // the start.
        engine::MobileServices::SetAds(std::move(adsDouble));
        AdManager::CreateInstance();
        driver.Frame();
        // Marks the advert as ready under the same name the tests later fire as completed or
        // skipped.
        ads->ready.insert("stat_reset");
    }
    void TearDown() override {
        // Undone in reverse order: the advert double first, then the fixture it was set up on.
        engine::MobileServices::Reset();
        InventoryTest::TearDown();
    }
    // Opens the popup only when closed, so repeated calls within a test keep the open window,
    // while a call after Quit opens it anew.
    UiLobbyProfilePopupWindow& Profile() {
        UiLobbyProfilePopupWindow& profile = *root->UiLobbyProfilePopupWindow();
        if (!profile.IsOpen(false)) profile.Open();
        return profile;
    }
    UiProfileStatWindow& Stats() {
        Profile().SetGroupWindowTab(UiLobbyProfilePopupWindow::TAB_TYPE::STAT);
        return *Profile().UiProfileStatWindow();
    }
    UiProfileOptionWindow& Options() {
        Profile().SetGroupWindowTab(UiLobbyProfilePopupWindow::TAB_TYPE::OPTION);
        return *Profile().UiProfileOptionWindow();
    }

    engine::testing::ScriptedRewardedAds* ads = nullptr;
};

TEST_F(ProfileTabsTest, TheStatTabShowsTheFinalStatsAndFollowsTheConsole) {
    // Fills the stat sheet before the tab opens, since the expected texts are read from that same
    // sheet.
    Store().ApplyPlayerStat();
    UiProfileStatWindow& stats = Stats();
    ASSERT_TRUE(stats.IsOpen(false));
    ActorStats& sheet = Store().PlayerStats;
    EXPECT_EQ(stats.DetailText(D::BATTLE_POINT), std::to_string(Store().BattlePoint()));
    // Guards the comparison below, which would prove little if both sides were simply zero.
    ASSERT_GT(sheet.FindStat(STAT_TYPE::ATK).Value(), 0);
    EXPECT_EQ(stats.DetailText(D::ATK), std::to_string(sheet.FindStat(STAT_TYPE::ATK).Value()));
    EXPECT_EQ(stats.DetailText(D::CRI_RATE).back(), '%') << "rates show as percentages";
    EXPECT_EQ(stats.DetailText(D::MP_POTION).back(), '%');

    Player().stat_point = 5;
    UiStatConsole& console = *stats.StatConsole();
    // Comes after the points are given to the player, so that the console starts from these 5
    // points and the five clicks have something to spend.
    console.ResetConsole();
    const int32_t hp = sheet.FindStat(STAT_TYPE::HP_MAX).Value();
    for (int i = 0; i < 5; ++i) console.OnClickAddStat(M::CON);
    // Each point of CON adds 50 HP, so five unsaved points show 250 more.
    EXPECT_EQ(stats.DetailText(D::HP), std::to_string(hp + 5 * 50)) << "the preview reaches the detail lines";
    console.OnClickRevertStat();
    EXPECT_EQ(stats.DetailText(D::HP), std::to_string(hp));
}

TEST_F(ProfileTabsTest, AWatchedAdvertResetsEveryPointAndASkippedOneNothing) {
    struct Case {
        const char* name;
        bool watched;
    };
    // Skipped has to run first: RecordKinds covers everything since the fixture started, so after
    // the watched case the list would no longer be empty.
    for (const Case& c : {Case{"Skipped", false}, Case{"Watched", true}}) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, so the watched case does not depend on what the skipped one left
        // behind.
        Player().stat_point = 3;
        Player().stat_str = 4;
        Player().stat_con = 2;
        UiProfileStatWindow& stats = Stats();
        UiStatConsole& console = *stats.StatConsole();
        // Added in the console only and not saved: the player still has 3 points in the skipped
        // case while the console shows 1 added.
        console.OnClickAddStat(M::DEX);
        // The click alone resets nothing; the outcome follows from what the advert reports next.
        stats.OnClickResetStat();
        if (c.watched) ads->FireCompleted("stat_reset");
        else ads->FireSkipped("stat_reset");
        if (c.watched) {
            EXPECT_EQ(Player().stat_str + Player().stat_con + Player().stat_dex, 0);
            // 29 level-ups x 5 points = 145. The player held only 3 + 4 + 2 = 9, so the amount
            // comes from the level and not from adding up the spent points.
            EXPECT_EQ(Player().stat_point, 29 * 5) << "every point earned up to level 30 is back";
            EXPECT_EQ(console.AddedStat(M::DEX), 0) << "the unsaved addition is gone with its preview";
            EXPECT_EQ(console.RemainStatPoint(), Player().stat_point);
            EXPECT_EQ(RecordKinds(), (std::vector<RECORD_TYPE>{RECORD_TYPE::RESET_STAT}));
        } else {
            EXPECT_EQ(Player().stat_str, 4);
            EXPECT_EQ(Player().stat_point, 3);
            EXPECT_EQ(console.AddedStat(M::DEX), 1);
            EXPECT_TRUE(RecordKinds().empty());
        }
        Profile().Quit();
    }
}

TEST_F(ProfileTabsTest, TheOptionTabShowsTheVolumesWithoutWritingThemAndStoresAChange) {
    // Larger than 32 bits can hold, so the text would come out wrong if the id were narrowed on
    // its way to the label.
    Player().uid = 123456789012;
    SoundManager::Instance().SetMusicVolume(0.3f);
    SoundManager::Instance().SetEffectVolume(0.7f);
    // Removed after the volumes are set and before the tab opens, so a key found later could only
    // have been written by the opening.
    engine::Preferences::DeleteKey("BGM_Volume");
    engine::Preferences::DeleteKey("EffectSound_Volume");
    UiProfileOptionWindow& options = Options();
    EXPECT_EQ(options.PlayerIdText(), "7001");
    EXPECT_EQ(options.UserIdText(), "123456789012");
    EXPECT_FLOAT_EQ(options.BGMSlider()->Value(), 0.3f);
    EXPECT_FLOAT_EQ(options.EffectSlider()->Value(), 0.7f);
    EXPECT_FALSE(engine::Preferences::HasKey("BGM_Volume")) << "opening writes nothing";
    EXPECT_FALSE(engine::Preferences::HasKey("EffectSound_Volume"));

    options.BGMSlider()->SetValue(0.5f);
    options.EffectSlider()->SetValue(0.25f);
    // The fallback of -1 is no value a slider was set to, so a missing key fails the check.
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("BGM_Volume", -1), 0.5f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("EffectSound_Volume", -1), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::Instance().BGVolume(), 0.5f) << "applied to the music at once";
}

TEST_F(ProfileTabsTest, TheBindingLabelFollowsTheAccountAndABoundAccountIsNotBoundAgain) {
    // Starts from a list without platforms, which the label shows as not connected.
    Store().BindedPlatforms = std::vector<LOGIN_PLATFORM_TYPE>{};
    UiProfileOptionWindow& options = Options();
    EXPECT_EQ(options.BindText(), "연결되지 않음");
    // Changed behind the open tab. The label is read again only after the login click, so this
    // test does not show it updating without one.
    Store().BindedPlatforms = std::vector<LOGIN_PLATFORM_TYPE>{LOGIN_PLATFORM_TYPE::GOOGLEPLAY};
    options.OnClickGoogleLogin();
    UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
    ASSERT_TRUE(box->IsOpen(false));
    EXPECT_EQ(box->TextMessage()->Text(), "이미 연동된 계정입니다.");
    EXPECT_EQ(options.BindText(), "연결 됨");
}

} // namespace
