// Two Applications in one process, one after the other: the first runs the game to the title's connect step and
// leaves state in every store it can reach; the second starts with none of it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <typeinfo>

#include "core/time/DeviceClock.h"
#include "core/util/StringUtil.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableManager.h"
#include "engine/anim/Tween.h"
#include "engine/input/Input.h"
#include "engine/loop/Screen.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/Scene.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/MobileServices.h"
#include "engine/services/RewardedAds.h"
#include "engine/services/ScreenRotation.h"
#include "engine/services/ServiceDoubles.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/testing/TempDataFolder.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/Reachability.h"
#include "player/notices/PlayerNotices.h"
#include "player/UserManager.h"
#include "shell/bundle/AssetBundlePatcher.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleGame.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"

namespace {

using SCENE = SceneController::SCENE_TYPE;

/// The first run: the game wired and on its title (tables loaded), and a mark left in every store.
void RunOnce() {
    // The driver is local to this function, so the first application ends on return, before the
    // second one is built. The checks in here are fatal ones that leave this function only, which
    // is why the caller has to look for a failure itself.
    engine::testing::TestDriver driver;
    std::optional<engine::testing::TempDataFolder> data;
    data.emplace("two_runs_first");
    WireGame(driver.App(), test_support::SampleGame());
    // The agreement is saved after the temporary folder is in place and before the title loads, so
    // no question about the terms holds the title up.
    UserManager::SaveAgree(1);
    SceneController::LoadScene(SCENE::TitleScene);
    // The comparison relies on the order of the state values: CONNECT or any later state will do,
    // so the run may pass CONNECT between two looks. The manager is null until the title is there.
    ASSERT_TRUE(driver.RunUntil([] {
        const TitleSceneManager* title = SceneController::GetTitleSceneManager();
        return title && title->CurrentState() >= TitleSceneManager::STATE_TYPE::CONNECT;
    }, 60));
    ASSERT_FALSE(TableManager::Instance().ItemTableData()->Infos.empty());
    UserManager::CreateInstance();
    UserManager::Instance().Uid = 9001;

    // The values set from here on differ from those the second run expects, such as 640 by 480
    // against 1080 by 1920. Equal values would let leftover state go unnoticed.
    engine::ScreenSize::Set(640, 480);
    engine::Input::SetMousePosition({5, 5});
    engine::DeviceInfo::SetModel("first run");
    engine::ScreenRotation::SetOrientation(engine::ScreenOrientation::PORTRAIT);
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    engine::MobileServices::SetAds(std::make_unique<engine::testing::ScriptedRewardedAds>());
    engine::Preferences::SetInt("first_run_mark", 1);
    engine::SpawnPool::Create("first_run_pool");
    // The tween must still be active after the single frame driven below, otherwise the second
    // run's count of 0 would prove nothing.
    float value = 0;
    engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 10);
    // Asking through Get leaves a system in place. The second run looks with Find, which reports
    // null when there is none.
    engine::UiSystem::Get();
    AssetBundlePatcher::StaticPatchCount = 3;
    StringUtil::GetStringBuilder() = "first run";
    // A hand-set clock stands in for the system one, so the second run can tell by type whether it
    // was put back.
    DeviceClock::Set(std::make_shared<engine::testing::ManualWallClock>(42, 0));
    PlayerNotices::Get().SetSimpleMessage("first run", 0);
    driver.Frame();
    // The notice becomes a popup window by the end of this frame. This and the tween count confirm
    // that the marks took hold before the run ends.
    ASSERT_TRUE(UiSimpleMessagePopupWindow::IsInstance());
    ASSERT_GE(engine::Tweens::ActiveCount(), 1);
    data.reset();
}

TEST(TwoRuns, TheSecondApplicationStartsCleanAfterTheFirstRanTheGame) {
    RunOnce();
    // A fatal check inside RunOnce returns from that function alone. Without this line the test
    // would go on to compare against a first run that never left its marks.
    if (HasFatalFailure()) return;

    // This application is never wired to the game, so what is found below is either an engine
    // default or a leftover of the first run.
    engine::testing::TestDriver second;
    // Nothing of the first run is held by the new Application before anything asks.
    EXPECT_EQ(second.App().Stores().Count(), 0u);
    EXPECT_TRUE(second.App().Scenes().ActiveScene().Roots().empty());

    // Engine stores.
    EXPECT_EQ(engine::ScreenSize::Width(), 1080);
    EXPECT_EQ(engine::ScreenSize::Height(), 1920);
    EXPECT_EQ(engine::Input::MousePosition().x, 0);
    EXPECT_EQ(engine::DeviceInfo::Model(), "Desktop");
    EXPECT_EQ(engine::ScreenRotation::Orientation(), engine::ScreenOrientation::AUTO_ROTATION);
    EXPECT_EQ(engine::Reachability::Get(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(engine::Screen::NeverSleep());
    // On a reference to a polymorphic type typeid gives the actual object's type, so this tells
    // the desktop ads from the scripted ones the first run installed.
    EXPECT_EQ(typeid(engine::MobileServices::Ads()), typeid(engine::DesktopRewardedAds));
    EXPECT_EQ(engine::DataFolders::Base(), std::filesystem::path("userdata"));
    EXPECT_EQ(typeid(engine::CurrentTextMeasurer()), typeid(engine::FallbackTextMeasurer));
    EXPECT_EQ(engine::SpawnPool::Find("first_run_pool"), nullptr);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    EXPECT_EQ(engine::UiSystem::Find(), nullptr);
    // The popup's kind belongs to the game, and with no wiring in this run it could only have come
    // from the first.
    EXPECT_FALSE(engine::TemplateKinds::Has("UiMessagePopupWindow"));
    EXPECT_TRUE(engine::TemplateKinds::Has("Image")) << "the engine's own kinds come with every run";

    // Game-wide stores (the store made below writes its configuration into a folder of this test).
    engine::testing::TempDataFolder data("two_runs_second");
    // Absence is checked before the store is made. Only then does the fresh store show that its id
    // is 0 and not the 9001 set earlier.
    EXPECT_TRUE(UserManager::IsNull());
    UserManager::CreateInstance();
    EXPECT_EQ(UserManager::Instance().Uid, 0);
    EXPECT_TRUE(TableManager::IsNull());
    // MAX is what the controller reports when no scene has been recorded.
    EXPECT_EQ(SceneController::CurrentSceneType(), SCENE::MAX);
    EXPECT_EQ(SceneController::CurrentScene(), nullptr);
    EXPECT_EQ(AssetBundlePatcher::StaticPatchCount, 0);
    EXPECT_TRUE(AssetBundlePatcher::AssetBundlePatchInfos().empty());
    EXPECT_EQ(StringUtil::GetStringBuilder(), "");
    EXPECT_EQ(typeid(DeviceClock::Get()), typeid(engine::SystemWallClock));
    // The first run's notices opened a popup, whereas here the object must be of the base class
    // itself.
    EXPECT_EQ(typeid(PlayerNotices::Get()), typeid(PlayerNotices)) << "no screens installed in this run";
    EXPECT_FALSE(UiSimpleMessagePopupWindow::IsInstance());
    // The first run set this key without calling Save, and its folder was a different one, so
    // finding the key here would mean that values held in memory had carried over.
    EXPECT_FALSE(engine::Preferences::HasKey("first_run_mark"));
}

} // namespace
