// End to end: the real client headless against the development server: log in, the lobby on its stage tab with
// the idle field running, the idle reward looked at and claimed by closing its popup, quick battles bought (the
// price and rewards showing at once), each footer tab in turn, and a reload that shows the same currencies. The
// lobby is drawn on each tab, portrait and landscape.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/camera/CameraFollow2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldDraw.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/lobby/UiLobbyFooterMenuTab.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "screens/lobby/UiStagePopups.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/e2e/net/DevServer.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiLoadingPopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"
#include "ui/util/UiUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

// The probe finds objects by their path in the scene. These prefixes end in a slash so that an
// object's name can be added directly; popups hang under a canvas of their own, not under the
// lobby window.
const std::string kLobbyRoadCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";
const std::string kLobbyRoadLobby = "MainSceneManager/MainCanvas/UiLobbyWindow/";
const std::string kStage = kLobbyRoadLobby + "bodyTransform/UiLobbyBodyStageWindow/";
const std::string kLobbyRoadPopups = "MainSceneManager/PopupFixedSizeCanvas/";

/// The currencies a reload must show again.
struct Wallet {
    int64_t gold = 0, redGold = 0, diamond = 0, skillPoint = 0;
    int32_t level = 0;
    // Compares all five values, so a reload that loses the level fails just as one that loses gold
    // does.
    bool operator==(const Wallet&) const = default;
};

class LobbyRoad : public RoadTest {
protected:
    void SetUp() override {
        framePause = std::chrono::milliseconds(2);
        PrepareRoadAndPictures("lobby_e2e", "lobby");
    }
    void TearDown() override {
        // The screen size is global and a run may end in landscape, so portrait is put back for
        // whatever runs next in this process. Without a driver StartRun never got as far as
        // changing it.
        if (driver) engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        RoadTest::TearDown();
    }

    // The order matters: the probe works on the driver, the game is wired into the driver's app,
    // and the screen has its size before the first scene is loaded. The other helpers need the
    // driver and probe made here.
    void StartRun() {
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        WireRoadGame(driver->App(), tmp);
        UsePortrait();
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    void UsePortrait() { UseScreen(engine::kPortraitWidth, engine::kPortraitHeight); }
    // The same screen turned on its side: portrait's height becomes the width.
    void UseLandscape() { UseScreen(engine::kPortraitHeight, engine::kPortraitWidth); }
    /// An offscreen frame of that size that draws the running world under the screens, through the scene's
    /// follow camera.
    void UseScreen(int width, int height) {
        // The old renderer is gone before the new one is opened, so two never exist side by side.
        // If opening fails, the assertion leaves the test without a renderer.
        renderer.reset();
        std::unique_ptr<engine::SdlRenderer> sdl = engine::SdlRenderer::OpenOffscreen(width, height, DrawOptions());
        ASSERT_NE(sdl, nullptr);
        // The lambda is kept by the renderer and runs after this function has returned, so it
        // holds the width and height as copies.
        sdl->SetWorldDrawSource([width, height](engine::SceneRuntime& scenes, engine::DrawList& list) {
            auto* follow = scenes.FindObjectOfType<engine::CameraFollow2D>();
            // On the title there is no game world yet; then nothing is added and only the screens
            // are drawn. IsNull is asked first so that Instance is not called without a manager.
            if (!follow || GameManager::IsNull() || !GameManager::Instance().GetWorld()) return;
            const engine::WorldCamera camera{follow->Position(), follow->HalfHeight()};
            const engine::WorldSortingLayers layers{{"Bg", "Default", "Building", "Actor", "Effect"}};
            engine::AddWorldDraw(scenes, camera, layers, width, height, list);
        });
        renderer = std::move(sdl);
        // The size the interface works with must equal the size of the frame just opened,
        // otherwise layout and picture would not fit each other.
        engine::ScreenSize::Set(width, height);
    }
    // The default 20 frames are 20 / 30, about 0.67 s of game time, for about 40 ms of real sleep.
    // Used where there is no condition to wait for, such as before a picture.
    void Settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            driver->Frame(1.0 / 30.0);
            std::this_thread::sleep_for(2ms);
        }
    }
    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    // False, not a crash, while another scene is loaded and there is no title manager.
    bool InState(TitleSceneManager::STATE_TYPE state) { return Title() && Title()->CurrentState() == state; }
    bool LoggedIn() { return !OnlineManager::IsNull() && OnlineManager::Instance().IsLogin(); }
    UserManager& Store() { return UserManager::Instance(); }
    MainUiController& Root() { return *UiUtil::GetMainUiController(); }
    bool NoRecordKept() {
        // Records kept for other players do not count; only one with this player's Pid means that
        // something is still waiting to be accepted.
        for (const auto& kept : GameRecorder::PendingRecords())
            if (kept.Pid == Store().Pid) return false;
        return true;
    }
    // A battle has a world too, so the game type is part of the answer. The null check comes first
    // because the later terms call the manager.
    bool IdleWorldRunning() {
        return !GameManager::IsNull() && GameManager::Instance().GetWorld() && !GM::IsLockedWorld() &&
               GameManager::Instance().GetGameType() == GAME_TYPE::IDLE;
    }
    // Returns copies, so a wallet taken before a purchase keeps its numbers while the store goes
    // on changing.
    Wallet Current() {
        const NetPlayerData& p = *Store().PlayerData;
        return {p.gold, p.red_gold, p.diamond, p.skill_point, p.level};
    }
    void Reload() {
        Store().PlayerData->save_count = -1;  // a marker the snapshot replaces
        OnlineManager::Instance().OnDataRefresh();
        // With the marker in place, data from before the reload cannot pass for the new snapshot;
        // without it the wait would end at once. PlayerData is tested for null before the count is
        // read.
        ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s)) << "no snapshot";
    }
    std::string Label(const std::string& path) { return probe->ReadLabel(path); }
    /// Closes the reward popups the event queue opens one after another.
    void CloseRewardPopups() {
        // The next popup may open only some frames after the last one closed, so two frames run
        // before each look. It returns at the first look that finds none open, and gives up
        // quietly after ten.
        for (int i = 0; i < 10; ++i) {
            Settle(2);
            UiBaseWindow* reward = Root().UiRewardPopupWindow();
            if (!reward || !reward->IsOpen(false)) return;
            reward->Quit();
        }
    }

    /// The loading band between a battle and the lobby has slid out to the left edge (or never came).
    bool BandGone() {
        UiLoadingPopupWindow* band = Root().UiLoadingPopupWindow();
        // No band, or a closed one, counts as gone. Otherwise its right anchor has to be at the
        // left edge, with 0.001 allowed for rounding in the slide.
        if (!band || !band->IsOpen(false)) return true;
        const engine::RectTransform* rect = band->RectLoading();
        return !rect || rect->AnchorMax().x <= UiLoadingPopupWindow::SIZE_ANCHOR_LEFT + 0.001f;
    }
    /// Taps closed, one after another as the event queue opens them, the stage-clear and level-up reward popups and
    /// the opened-contents popup, each once the band is gone; true when none is left open.
    bool TapAwayClearPopups() {
        const std::pair<UiBaseWindow*, std::string> popups[] = {
            // The contents the clear opened are announced too; that popup stands in front of the others.
            {Root().UiOpenContentsWindow(), PathOf(&Root().UiOpenContentsWindow()->Owner()) + "/fitterBg/buttonOk"},
            {Root().UiLobbyStageClearRewardPopupWindow(),
             kLobbyRoadPopups + "UiLobbyStageClearRewardPopupWindow/contentSizeFilter/rootLayoutgroup/buttonOk"},
            {Root().UiLobbyLevelUpRewardPopupWindow(), kLobbyRoadPopups + "UiLobbyLevelUpRewardPopupWindow/panel/buttonRow/buttonOk"},
        };
        // Each round waits for the band, lets two frames pass and closes at most one popup. The
        // limit of 40 keeps a popup that never closes from holding the test forever.
        for (int taps = 0; taps < 40; ++taps) {
            if (!Run([&] { return BandGone(); }, 20s)) return false;
            Settle(2);
            // Several may be open at once, one in front of the others: the front one takes the tap.
            bool open = false, tapped = false;
            // A tap on a covered popup fails and leaves tapped false, so the next open one is
            // tried in the same round. With the contents and the clear rewards both open, the
            // first round taps the contents away and the second the rewards.
            for (const auto& [window, button] : popups)
                if (window && window->IsOpen(false) && !tapped) {
                    open = true;
                    tapped = probe->Tap(button);
                }
            // Nothing was open after the two frames, so the queue has run dry. An open popup that
            // refused its tap does not end the loop; it is tried again in the next round.
            if (!open) return true;
        }
        return false;
    }
};

// The blocks share one player and one run, so their order counts: each starts from the stages,
// currencies and open windows the one before it left behind.
TEST_F(LobbyRoad, ALoggedInPlayerLivesInTheLobby) {
    using STATE = TitleSceneManager::STATE_TYPE;
    StartRun();
    ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
    ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
    ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
    // Both are needed: the state alone could be reached before the login panel can be tapped.
    ASSERT_TRUE(Run([&] { return InState(STATE::BIND_PLATFORM) && Title()->IsLoginPanelShown(); }));
    ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
    ASSERT_TRUE(Run([&] { return probe->IsShown(kLobbyRoadCreate + "buttonCreateCharacter"); }, 20s));
    ASSERT_TRUE(probe->Tap(kLobbyRoadCreate + "buttonCreateCharacter")) << probe->LastError();
    ASSERT_TRUE(Run([&] { return LoggedIn() && InState(STATE::COMPLETE); }, 20s)) << "not logged in";
    // Past every tutorial on this device, so the first one's overlay does not cover the lobby.
    UserManager::Instance().PlayerData->tutorial_step_0 = UserManager::Instance().PlayerData->tutorial_step_1 = -1;
    ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();

    {
        SCOPED_TRACE("the lobby on the stage tab with the idle field");
        // The button alone would not prove that the field runs behind the tab, so the world is
        // part of the wait.
        ASSERT_TRUE(Run([&] { return IdleWorldRunning() && probe->IsShown(kStage + "buttonBattle"); }, 30s))
            << "no idle world behind the stage tab";
        UiLobbyWindow* lobby = Root().UiLobbyWindow();
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(lobby->GetFooterMenuTab()->CurrentTabType(), UiLobbyTabType::STAGE);
        EXPECT_EQ(Label(kLobbyRoadLobby + "topBar/headerInfo/textNickname"), Store().PlayerData->name);
        // Two seconds of game time, so that the picture shows a field already in motion.
        Settle(60);
        Shot("lobby-stage-portrait");
    }

    UiLobbyBodyStageWindow& stage = *Root().UiLobbyBodyStageWindow();
    {
        SCOPED_TRACE("won stages, as the battles report them, raise the player to level 5");
        for (int i = 0; i < 8; ++i) {
            // Reports a win directly, without fighting the battle. The wait below lets the idle
            // field come back before the next win is reported, so the eight clears do not run into
            // each other.
            stage.ClearStage();
            ASSERT_TRUE(Run([&] { return IdleWorldRunning() && BandGone(); }, 20s));
        }
        // Has to be checked before the popups are tapped away in the next step.
        EXPECT_TRUE(Root().UiLobbyStageClearRewardPopupWindow()->IsOpen(false)) << "the first clear's rewards show";
        ASSERT_TRUE(TapAwayClearPopups()) << "a clear or level-up popup stays open";
        // The clears reach the server as records; the test goes on only when none of this player's
        // is left waiting.
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 30s)) << "the records were not all accepted";
        EXPECT_EQ(Store().GetLastClearStageIndex(), 8);
        // At least 5, so the test does not depend on the exact experience the eight stages give.
        EXPECT_GE(Store().PlayerData->level, 5);
        EXPECT_EQ(Label(kStage + "stageInfo/textStage"), "1-9 평원") << "the next stage's name";
    }
    {
        SCOPED_TRACE("the idle reward is looked at, and closing its popup claims it");
        // The claim is recognised by this date changing, so the old value is copied before the
        // popup is opened.
        const DateTime before = Store().PlayerData->last_idle_reward_date;
        ASSERT_TRUE(probe->Tap(kStage + "tranformIdleBox")) << probe->LastError();
        const std::string popup = kLobbyRoadPopups + "UiLobbyIdleRewardPopupWindow/panel/";
        ASSERT_TRUE(Run([&] { return probe->IsShown(popup + "buttonClose"); }, 20s)) << "no idle reward popup";
        Settle(5);
        Shot("lobby-idle-reward-popup");
        ASSERT_TRUE(probe->Tap(popup + "buttonClose")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return Store().PlayerData->last_idle_reward_date != before; }, 20s))
            << "closing the popup did not claim";
        CloseRewardPopups();
    }
    {
        SCOPED_TRACE("quick battles: the first free, the second paid at once from the reply");
        // The second quick battle costs 50 diamonds, so the player is given free ones first.
        OnlineManager::Instance().SendFreeDiamond();
        ASSERT_TRUE(Run([&] { return Store().PlayerData->diamond > 0; }, 20s)) << "no free diamonds";
        ASSERT_TRUE(probe->Tap(kStage + "buttonQuickBattle")) << probe->LastError();
        const std::string popup = kLobbyRoadPopups + "UiStageQuickBattlePopupWindow/panel/";
        ASSERT_TRUE(Run([&] { return probe->IsShown(popup + "buttonReceive"); }, 10s));
        EXPECT_EQ(Label(popup + "textRemainCount"), "오늘 남은 횟수 : 2");
        // Taken after the free diamonds arrived and before the first pack, so one starting point
        // serves both purchases: the diamonds stay equal after the first and are 50 lower after
        // the second.
        const Wallet start = Current();
        ASSERT_TRUE(probe->Tap(popup + "buttonReceive")) << probe->LastError();
        // The day's count going to 1 shows that the reply has been taken in; the currencies are
        // looked at only then.
        ASSERT_TRUE(Run([&] { return Store().PlayerData->today_idle_reward_pack_receive_count == 1; }, 20s));
        EXPECT_GT(Current().redGold, start.redGold) << "the pack's idle gold is in";
        EXPECT_EQ(Current().diamond, start.diamond) << "the first pack of the day costs nothing";
        // With the free one used, the popup already names the price of the next.
        EXPECT_EQ(Label(popup + "costSlot/lableCostText"), "50");
        CloseRewardPopups();  // the pack's rewards shown over the popup
        ASSERT_TRUE(probe->Tap(popup + "buttonReceive")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return Store().PlayerData->today_idle_reward_pack_receive_count == 2; }, 20s));
        EXPECT_EQ(Current().diamond, start.diamond - 50) << "the price shows at once";
        // The top bar must follow too, with no reload in between: it shows the starting diamonds
        // less 50.
        EXPECT_EQ(Label(kLobbyRoadLobby + "topBar/headerInfo/stateNormal/coinRowNormal/coinDiamond/coinDiamondAmount"),
                  std::to_string(start.diamond - 50));
        EXPECT_EQ(Label(popup + "textRemainCount"), "오늘 남은 횟수 : 0");
        Settle(5);
        Shot("lobby-quick-battle-popup");
        Root().UiStageQuickBattlePopupWindow()->Quit();
        CloseRewardPopups();
    }
    {
        SCOPED_TRACE("each footer tab in turn, portrait and landscape");
        // Indexed by the tab's number, so tab 3 in portrait gives the picture
        // "lobby-character-portrait".
        const char* names[] = {"town", "explore", "stage", "character", "chat"};
        for (bool landscape : {false, true}) {
            if (landscape) UseLandscape();
            else UsePortrait();
            // Stage, number 2, comes last so that each pass ends with the idle field on screen,
            // which the check after the loops relies on.
            for (int tab : {0, 1, 3, 4, 2}) {
                if (Root().UiLobbyWindow()->GetFooterMenuTab()->CurrentTabType() != static_cast<UiLobbyTabType>(tab)) {
                    ASSERT_TRUE(probe->Tap(kLobbyRoadLobby + "footerMenuTab/buttonTab" + std::to_string(tab)))
                        << probe->LastError();
                }
                // The world may be locked while the tabs change, so the test waits for it to be
                // free before it checks the tab and takes the picture.
                ASSERT_TRUE(Run([&] { return !GM::IsLockedWorld(); }, 20s));
                EXPECT_EQ(Root().UiLobbyWindow()->GetFooterMenuTab()->CurrentTabType(), static_cast<UiLobbyTabType>(tab));
                Settle(30);
                Shot(std::string("lobby-") + names[tab] + (landscape ? "-landscape" : "-portrait"));
            }
        }
        UsePortrait();
        Settle(5);
        EXPECT_TRUE(IdleWorldRunning()) << "back on the stage tab";
    }
    {
        SCOPED_TRACE("a reload shows the same currencies");
        // A record still waiting would be missing from the server's snapshot, and the reload would
        // then show less than the store did. The wallet is therefore read only after all have been
        // accepted.
        ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 30s));
        const Wallet shown = Current();
        Reload();
        EXPECT_EQ(Current(), shown);
    }
}

} // namespace
