// Notify targets on menu buttons: the lock saves and restores the button's own handling, the lock messages,
// the "new" mark on activation and the template settings.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/contents/ContentsManager.h"
#include "player/notify/NotificationManager.h"
#include "records/NetProgressData.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "tests/support/Managers.h"

using namespace ui_test;

namespace ui_test {
// Declared by hand in the named namespace. Inside the unnamed one below it would declare a
// different function, local to this file, and fail to link.
void LoadSampleTables();
}

namespace {

// Builds a menu with one guild button whose notify target has already started. The tests then
// lock, unlock and press it, and read the outcome from the listener count, screenClicks and the
// toast.
class NotifyTargetTest : public UiTest {
protected:
    // Tables, managers and stage clears must be ready before the frame at the end, because the
    // target decides in its start whether to lock itself.
    void SetUp() override {
        UiTest::SetUp();
        LoadSampleTables();
        RegisterUiComponentKinds();
        test_support::MakeManagers<UserManager, NotificationManager>();
        // The guild button's content opens at stage 10 of the sample contents table.
        auto& clears = UserManager::Instance().StageClearDatas;
        // Records stages 1 up to the given one as cleared. With 10 the guild content is open from
        // the start; with 3 it is not.
        for (int id = 1; id <= ClearedStageAtStart(); ++id) {
            auto clear = std::make_unique<NetStageClearData>();
            clear->attr_idx = id;
            clears.push_back(std::move(clear));
        }
        CacheFixtureTemplate("TestNotifyTarget");
        root = engine::InstantiateTemplate(*Registry().LoadWindowUI("TestNotifyTarget"), nullptr);
        engine::SceneObject* node = engine::FindNamedDescendant(*root, "buttonGuild");
        target = node->GetComponent<UiNotifyTarget>();
        button = node->GetComponent<engine::Button>();
        // The screen's own handling of its menu button, added before the target starts.
        button->OnClick().AddListener([this] { ++screenClicks; });
        // The target's start runs in this frame and finds the screen's listener already on the
        // button.
        driver.Frame();
    }
    // Called from SetUp and not from a constructor, so the override of a derived fixture takes
    // effect.
    virtual int ClearedStageAtStart() const { return 10; }
    /// The toast's text, or "" when no toast is open.
    std::string Toast() {
        // IsInstance is asked first, so that Instance is used only when there is a toast.
        if (!UiSimpleMessagePopupWindow::IsInstance()) return {};
        UiSimpleMessagePopupWindow* toast = UiSimpleMessagePopupWindow::Instance();
        return toast->IsOpen(false) ? toast->TextMessage()->Text() : std::string();
    }
    // Needed between two presses: a toast left open would still be returned by Toast() and look
    // like the result of the second press.
    void CloseToast() {
        if (UiSimpleMessagePopupWindow::IsInstance()) UiSimpleMessagePopupWindow::Instance()->Quit();
    }

    engine::SceneObject* root = nullptr;
    UiNotifyTarget* target = nullptr;
    engine::Button* button = nullptr;
    // Counts how often the screen's own handler ran; it must stand still while the button is
    // locked.
    int screenClicks = 0;
};

// An unknown type name in a template is logged once and leaves the target at NONE. The count of 1
// also relies on the good template having logged nothing.
TEST_F(NotifyTargetTest, TemplateSetsTypeButtonAndMark) {
    EXPECT_EQ(target->NotificationType, UI_NOTIFICATION_TYPE::EXPLORE_GUILD);
    EXPECT_EQ(target->NotifyButton.Get(), button);
    EXPECT_EQ(target->NewIconInstance.Get(), engine::FindNamedDescendant(*root, "newMark"));
    EXPECT_FALSE(target->IsLocked());
    EXPECT_TRUE(errors.empty()) << errors.front();

    CacheFixtureTemplate("TestNotifyTargetBadType");
    engine::SceneObject* bad = engine::InstantiateTemplate(*Registry().LoadWindowUI("TestNotifyTargetBadType"), nullptr);
    EXPECT_EQ(bad->GetComponent<UiNotifyTarget>()->NotificationType, UI_NOTIFICATION_TYPE::NONE);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("TestNotifyTargetBadType"), std::string::npos);
    EXPECT_NE(errors[0].find("unknown notificationType \"NO_SUCH_NODE\""), std::string::npos);
}

// Two listeners are the screen's and the target's own. While unlocked, a press runs the screen's
// handler and opens no toast.
TEST_F(NotifyTargetTest, StartAddsTheBadgeHandlerAfterTheScreensOwn) {
    EXPECT_EQ(button->OnClick().ListenerCount(), 2u);
    button->Press();
    EXPECT_EQ(screenClicks, 1);
    EXPECT_EQ(Toast(), "");
}

// The lock step is a plain function pointer, so the lambdas below cannot capture anything and
// receive the target as their argument.
struct LockCase {
    const char* name;
    void (*lock)(UiNotifyTarget&);
    const char* message;
};

class NotifyTargetLockTest : public NotifyTargetTest, public ::testing::WithParamInterface<LockCase> {};

// The listener count goes from 2 to 1 on locking and back to 2 on unlocking. The screen's clicks
// stay at 0 for the locked press and reach 1 with the next one.
TEST_P(NotifyTargetLockTest, LockedButtonShowsTheMessageAndUnlockRestoresItsHandling) {
    GetParam().lock(*target);
    EXPECT_TRUE(target->IsLocked());
    EXPECT_EQ(button->OnClick().ListenerCount(), 1u) << "the lock's handler alone";
    button->Press();
    EXPECT_EQ(screenClicks, 0) << "neither the screen's handling nor the badge clearing runs";
    EXPECT_EQ(Toast(), GetParam().message);
    CloseToast();

    target->SetUnlock();
    EXPECT_FALSE(target->IsLocked());
    EXPECT_EQ(button->OnClick().ListenerCount(), 2u);
    button->Press();
    EXPECT_EQ(screenClicks, 1);
    EXPECT_EQ(Toast(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Locks, NotifyTargetLockTest,
    ::testing::Values(LockCase{"ByStage", [](UiNotifyTarget& t) { t.SetLock(1); }, "1-1 평원 클리어시 오픈"},
                      LockCase{"ByText", [](UiNotifyTarget& t) { t.SetContentLock("길드 가입 후 이용 가능"); },
                               "길드 가입 후 이용 가능"},
                      // A second lock must not save the first lock's handler as the button's own.
                      LockCase{"TwiceThenByText",
                               [](UiNotifyTarget& t) {
                                   // Locks do not nest: the later text is the one shown, and a
                                   // single SetUnlock brings back both handlers.
                                   t.SetLock(1);
                                   t.SetContentLock("준비 중입니다");
                               },
                               "준비 중입니다"}),
    [](const auto& info) { return std::string(info.param.name); });

// A player who has not reached the guild's stage: the target locks itself when it starts, and the clear of that
// stage gives the screen its handling back.
class NewPlayerNotifyTargetTest : public NotifyTargetTest {
protected:
    // Below the guild's stage 10, so the target starts locked.
    int ClearedStageAtStart() const override { return 3; }
};

// No test code calls SetLock or SetUnlock here: the start locks the target and the clear of stage
// 10 opens it. A locked target can still be found by its type.
TEST_F(NewPlayerNotifyTargetTest, StartLocksUntilTheStageIsCleared) {
    ASSERT_TRUE(target->IsLocked());
    EXPECT_EQ(target->OpenStage(), 10);
    EXPECT_EQ(UiNotifyTarget::FindNotify(UI_NOTIFICATION_TYPE::EXPLORE_GUILD), target);
    button->Press();
    EXPECT_EQ(screenClicks, 0);
    // Only the fixed end of the message is compared, so the name of the stage in the table may
    // change.
    EXPECT_NE(Toast().find(" 클리어시 오픈"), std::string::npos) << Toast();
    CloseToast();

    ContentsManager::Instance().SetClearStage(10);
    EXPECT_FALSE(target->IsLocked());
    button->Press();
    EXPECT_EQ(screenClicks, 1);
}

// With nothing saved, unlocking must neither remove the button's handlers nor add them a second
// time.
TEST_F(NotifyTargetTest, UnlockWithoutLockKeepsTheHandling) {
    target->SetUnlock();
    target->SetUnlock();
    EXPECT_EQ(button->OnClick().ListenerCount(), 2u);
    button->Press();
    EXPECT_EQ(screenClicks, 1);
}

// The stage and the text are stored separately. Unlocking does not reset the stage, and a lock by
// text leaves it at 2.
TEST_F(NotifyTargetTest, LockHoldsItsStageAndTextForLaterMessages) {
    target->SetLock(2);
    EXPECT_EQ(target->OpenStage(), 2);
    target->SetUnlock();
    target->SetContentLock("잠김");
    EXPECT_EQ(target->LockText(), "잠김");
    EXPECT_EQ(target->OpenStage(), 2);
}

TEST_F(NotifyTargetTest, MarkFollowsTheBadgeCountOnEachActivation) {
    engine::SceneObject* mark = target->NewIconInstance.Get();
    EXPECT_FALSE(mark->ActiveSelf()) << "no badge when the target first became active";
    // The mark is refreshed when the target becomes active, so it has to be switched off first for
    // the second call to count as an activation.
    auto reactivate = [&] {
        target->Owner().SetActive(false);
        target->Owner().SetActive(true);
    };
    // Changing the count is followed by a reactivation each time: 2 shows the mark, and 0 hides it
    // again.
    NotificationManager::Instance().SetUiNotification(UI_NOTIFICATION_TYPE::EXPLORE_GUILD, 2);
    reactivate();
    EXPECT_TRUE(mark->ActiveSelf());
    reactivate();
    EXPECT_TRUE(mark->ActiveSelf()) << "shown again on every activation while counted";
    NotificationManager::Instance().SetUiNotification(UI_NOTIFICATION_TYPE::EXPLORE_GUILD, 0);
    reactivate();
    EXPECT_FALSE(mark->ActiveSelf());
}

} // namespace
