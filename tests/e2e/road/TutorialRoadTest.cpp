// End to end on the development server: a new player meets the first tutorial on the lobby's stage tab and follows
// it with taps (through the overlay's hole onto the battle button, into the first battle, where the character's
// own attacks move it on) to its end; a tutorial that ends is rewarded once, the server accepts its reward-tutorial
// record and keeps its clear bit, and a replay grants nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordUtil.h"
#include "screens/battle/UiBattleSkillButton.h"
#include "screens/battle/UiBattleWindow.h"
#include "screens/tutorial/TutorialManager.h"
#include "screens/tutorial/UiTutorialDialogue.h"
#include "screens/tutorial/UiTutorialWindow.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/e2e/net/DevServer.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/util/UiUtil.h"
#include "world/actors/PlayerContext.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/StateComponent.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;

const std::string kTutorialCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";

/// The '/'-path of an object from its scene root, as the probe finds objects.
std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

class TutorialRoad : public RoadTest {
protected:
    void SetUp() override {
        PrepareRoadAndPictures("tutorial_e2e", "tutorial");
        if (HasFatalFailure()) return;

        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        WireRoadGame(driver->App(), tmp);
        renderer = MakeRenderer();
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
    }
    void TearDown() override {
        // The battle world goes first, while the battle window that watches it still stands.
        if (driver && GM::GetWorld()) {
            GM::DestroyWorld();
            driver->Frame(1.0 / 30.0);
        }
        RoadTest::TearDown();
    }
    UserManager& Store() { return UserManager::Instance(); }
    TutorialManager& Runner() { return TutorialManager::Instance(); }
    UiTutorialWindow* Overlay() {
        MainUiController* root = UiUtil::GetMainUiController();
        return root ? root->UiTutorialWindow() : nullptr;
    }
    /// The overlay is up with this speech (its beginning).
    bool Speaking(std::string_view start) {
        UiTutorialWindow* overlay = Overlay();
        if (!overlay || !overlay->IsOpen(false)) return false;
        const UiTutorialDialogue* box = overlay->TutorialDialogue();
        return box && box->Owner().ActiveInHierarchy() && box->TextDialogue()->Text().starts_with(start);
    }
    /// Taps the overlay where nothing is highlighted (its tap catcher).
    void TapOverlay() {
        ASSERT_TRUE(probe->Tap(PathOf(Overlay()->ButtonWindow()->Owner()))) << probe->LastError();
    }
    /// A new device: terms, guest login and a new character, up to the title's touch prompt.
    void LogInAsANewPlayer() {
        using STATE = TitleSceneManager::STATE_TYPE;
        auto inState = [](STATE s) {
            TitleSceneManager* title = SceneController::GetTitleSceneManager();
            return title && title->CurrentState() == s;
        };
        ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
        ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
        ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return inState(STATE::BIND_PLATFORM); }));
        ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return probe->IsShown(kTutorialCreate + "buttonCreateCharacter"); }, 20s));
        ASSERT_TRUE(probe->Tap(kTutorialCreate + "buttonCreateCharacter")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return !OnlineManager::IsNull() && OnlineManager::Instance().IsLogin() && inState(STATE::COMPLETE); }, 20s));
    }
    bool NoRecordKept() {
        for (const auto& kept : GameRecorder::PendingRecords())
            if (kept.Pid == Store().Pid) return false;
        return true;
    }
};

TEST_F(TutorialRoad, ANewPlayerFollowsTheFirstTutorialThroughTheHoleIntoTheFirstBattleToItsEnd) {
    LogInAsANewPlayer();
    if (HasFatalFailure()) return;
    const int64_t diamonds = Store().PlayerData->diamond;
    ASSERT_EQ(Store().PlayerData->tutorial_step_0, 0) << "a new player has cleared no tutorial";
    ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();

    // The lobby opens on the stage tab, which starts the first tutorial.
    ASSERT_TRUE(Run([&] { return Runner().CurrentIdx() == 1 && Speaking("어서 오세요"); }, 30s)) << "no tutorial on the stage tab";
    Shot("tutorial-welcome");
    Overlay()->OnClickSkip();
    EXPECT_EQ(Runner().CurrentIdx(), 1) << "the first tutorial cannot be skipped";
    TapOverlay();

    // The battle button is highlighted; the tap lands on it through the hole.
    ASSERT_TRUE(Run([&] { return Overlay()->CurrentFocusTarget() != nullptr; }, 10s)) << "no highlight";
    auto* battleButton = UiNotifyTarget::FindNotify(UI_NOTIFICATION_TYPE::STAGE_BATTLE_START);
    ASSERT_NE(battleButton, nullptr);
    EXPECT_EQ(Overlay()->CurrentFocusTarget(), battleButton->GetRectTransform());
    driver->Frames(2, 1.0 / 30.0);
    Shot("tutorial-focus-battle");
    ASSERT_TRUE(probe->Tap(PathOf(battleButton->Owner()))) << probe->LastError();

    // In the battle: the first wave is announced, then, once the character attacks, the battle waits for a tap.
    ASSERT_TRUE(Run([&] { return Speaking("몬스터가 나타났습니다"); }, 60s)) << "the first wave never came";
    Shot("tutorial-first-wave");
    UiBattleWindow* window = UiUtil::GetMainUiController()->UiBattleWindow();
    const auto slotShown = [&](ACTIVE_SKILL_SLOT_TYPE slot) {
        return window->SkillButton(static_cast<size_t>(slot))->Owner().ActiveInHierarchy();
    };
    EXPECT_TRUE(slotShown(ACTIVE_SKILL_SLOT_TYPE::HP) && slotShown(ACTIVE_SKILL_SLOT_TYPE::MP)) << "the potions are shown";
    for (auto slot : {ACTIVE_SKILL_SLOT_TYPE::SKILL_0, ACTIVE_SKILL_SLOT_TYPE::SKILL_3})
        EXPECT_FALSE(slotShown(slot)) << "the skill slots wait for their step";
    // While it plays, the battle window refuses its pause, nothing is cleared or granted yet, and it cannot be
    // skipped.
    UiBattleWindow* battle = UiUtil::GetMainUiController()->UiBattleWindow();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->IsOpen(false));
    battle->OnClickPauseButton();
    EXPECT_TRUE(GameManager::Instance().IsPlaying()) << "no pause during a tutorial";
    EXPECT_TRUE(UiSimpleMessagePopupWindow::IsInstance() && UiSimpleMessagePopupWindow::Instance()->IsOpen(false));
    EXPECT_EQ(UiSimpleMessagePopupWindow::Instance()->TextMessage()->Text(), UiBattleWindow::TUTORIAL_PAUSE_MESSAGE);
    Overlay()->OnClickSkip();
    EXPECT_EQ(Runner().CurrentIdx(), 1);
    EXPECT_FALSE(Runner().IsClearTutorial(1));
    EXPECT_EQ(Store().PlayerData->diamond, diamonds);

    // Its next step waits for the character's first attack, which a new player's character lives to make; the
    // battle then pauses on the next speech.
    ASSERT_TRUE(Run([&] { return Speaking("공격을 시작했습니다"); }, 60s))
        << "the character never attacked; player state "
        << (GM::GetContexts() && GM::GetContexts()->Player().GetClient()
                ? GM::GetContexts()->Player().GetClient()->GetComponent<StateComponent>()->CurrentState
                : -1);
    EXPECT_FALSE(GameManager::Instance().IsPlaying()) << "the battle waits for the tap";
    Shot("tutorial-attack");
    TapOverlay();
    ASSERT_TRUE(Run([&] { return Speaking("스킬 칸이 열렸습니다"); }, 10s));
    // What a new character holds: the potions, and four slots a skill has yet to fill.
    for (size_t slot = static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::SKILL_0); slot < UiBattleWindow::SkillButtonCount; ++slot) {
        EXPECT_TRUE(window->SkillButton(slot)->Owner().ActiveInHierarchy()) << "skill slot " << slot << " is shown";
        EXPECT_EQ(window->SkillButton(slot)->GetSkillId(), 0) << "and empty";
    }
    EXPECT_TRUE(GameManager::Instance().IsPlaying()) << "the battle goes on";
    TapOverlay();

    // The tutorial ends: cleared, its diamonds granted once, and its record accepted by the server.
    ASSERT_TRUE(Run([&] { return !Runner().IsPlaying(); }, 10s)) << "the tutorial did not end";
    EXPECT_TRUE(Runner().IsClearTutorial(1));
    EXPECT_EQ(Store().PlayerData->diamond, diamonds + 50);
    ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s)) << "the tutorial's record was not accepted";
    Store().PlayerData->save_count = -1;  // a marker the snapshot replaces
    OnlineManager::Instance().OnDataRefresh();
    ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s)) << "no snapshot";
    EXPECT_EQ(Store().PlayerData->tutorial_step_0 & (1 << 1), 1 << 1) << "the server keeps the clear bit";
    EXPECT_EQ(Store().PlayerData->diamond, diamonds + 50) << "and the diamonds, once";
}

TEST_F(TutorialRoad, AClearedTutorialIsRewardedOnceTheServerKeepsItsBitAndAReplayGrantsNothing) {
    LogInAsANewPlayer();
    if (HasFatalFailure()) return;
    // Tutorial 1 counts as done already (cleared and recorded), so the stage tab starts none.
    ASSERT_TRUE(Runner().ClearTutorial(1));
    RecordUtil::SetRewardTutorialRecord(1);
    ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s)) << "the record of tutorial 1 was not accepted";
    ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
    ASSERT_TRUE(Run([&] { return SceneController::CurrentSceneType() == SceneController::SCENE_TYPE::MainScene; }, 30s));
    driver->Frames(30, 1.0 / 30.0);
    ASSERT_FALSE(Runner().IsPlaying());
    const int64_t gold = Store().PlayerData->gold;
    const int64_t records = Store().LastRecordCount();

    // The skill tutorial, started directly: two speeches and a skill focus the lobby has no slot for yet.
    Runner().StartTutorial(5);
    ASSERT_TRUE(Run([&] { return Speaking("스킬을 장착하면"); }, 10s));
    TapOverlay();
    ASSERT_TRUE(Run([&] { return Speaking("스킬 레벨을"); }, 10s));
    TapOverlay();
    ASSERT_TRUE(Run([&] { return !Runner().IsPlaying(); }, 10s));
    EXPECT_TRUE(Runner().IsClearTutorial(5));
    EXPECT_EQ(Store().PlayerData->gold, gold + 2000);
    EXPECT_EQ(Store().LastRecordCount(), records + 1);
    ASSERT_TRUE(Run([&] { return NoRecordKept(); }, 20s)) << "the record was not accepted";

    // A replay plays again but grants nothing and records nothing.
    Runner().StartTutorial(5);
    ASSERT_TRUE(Run([&] { return Speaking("스킬을 장착하면"); }, 10s));
    TapOverlay();
    ASSERT_TRUE(Run([&] { return Speaking("스킬 레벨을"); }, 10s));
    TapOverlay();
    ASSERT_TRUE(Run([&] { return !Runner().IsPlaying(); }, 10s));
    EXPECT_EQ(Store().PlayerData->gold, gold + 2000);
    EXPECT_EQ(Store().LastRecordCount(), records + 1);

    // The server's snapshot: both bits, and the reward counted once.
    Store().PlayerData->save_count = -1;
    OnlineManager::Instance().OnDataRefresh();
    ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().LastRecordCount() != -1; }, 20s)) << "no snapshot";
    EXPECT_EQ(Store().PlayerData->tutorial_step_0, (1 << 1) | (1 << 5));
    EXPECT_EQ(Store().PlayerData->gold, gold + 2000);
    EXPECT_EQ(Store().LastRecordCount(), records + 1);
}

} // namespace
