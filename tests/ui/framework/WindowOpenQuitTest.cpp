// Display versus open, the fixed quit order and one-shot quit callbacks, loading state and child windows.
#include <gtest/gtest.h>

#include "tests/support/UiTestSupport.h"

using namespace ui_test;

namespace {

// Windows are opened, hidden and quit while the tests watch three things: the window's own flags,
// the registry's list of opened windows with its current window, and the trace of display calls.
// Quit() switches the back panel off, runs the waiting callbacks, hides the window and then takes
// it off the list. Callbacks therefore still see the window shown and listed, and any hide
// discards those not yet run. Loading state and child windows are checked on the same test
// windows.
class WindowOpenQuitTest : public UiTest {};

TEST_F(WindowOpenQuitTest, QuitRunsCallbacksWhileShownAndListedThenHidesThenLeavesTheList) {
    auto* w = Create<TestScreenWindow>();
    ASSERT_NE(w, nullptr);
    w->Open();
    ASSERT_TRUE(w->GetBackPanel()->ActiveSelf());
    std::vector<std::string> seen;
    // Records the state from inside the quit, since the intermediate steps can no longer be seen
    // once Quit() returns.
    w->SetQuitCallBack([&] {
        seen.push_back(std::string("back:") + (w->GetBackPanel()->ActiveSelf() ? "on" : "off"));
        seen.push_back(std::string("shown:") + (w->IsOpen(true) ? "yes" : "no"));
        seen.push_back(std::string("listed:") + (Registry().OpenedWindows().size() == 1 ? "yes" : "no"));
    });
    w->Quit();
    EXPECT_EQ(seen, (std::vector<std::string>{"back:off", "shown:yes", "listed:yes"}));
    EXPECT_FALSE(w->IsOpen(true));
    EXPECT_FALSE(w->Enabled());
    EXPECT_TRUE(Registry().OpenedWindows().empty());
}

TEST_F(WindowOpenQuitTest, QuitCallbacksRunOnceInInsertionOrderAndTwiceWhenAddedTwice) {
    auto* w = Create<TestScreenWindow>();
    std::vector<std::string> ran;
    auto b = [&] { ran.push_back("B"); };
    w->Open();
    // SetQuitCallBack() returns the window, which allows the chain. Adding b twice gives two
    // entries, because no duplicates are filtered.
    w->SetQuitCallBack([&] { ran.push_back("A"); })->SetQuitCallBack(b)->SetQuitCallBack(b);
    w->Quit();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "B"}));
    w->Open();
    w->Quit();
    EXPECT_EQ(ran.size(), 3u) << "callbacks are dropped after the quit that ran them";
}

TEST_F(WindowOpenQuitTest, CallbackAddedDuringQuitIsDroppedAndHideDropsPendingCallbacks) {
    auto* w = Create<TestScreenWindow>();
    int late = 0;
    w->Open();
    // The inner callback is added while the quit is working through its callbacks. It neither runs
    // in that quit nor survives into the next.
    w->SetQuitCallBack([&] { w->SetQuitCallBack([&] { ++late; }); });
    w->Quit();
    w->Open();
    w->Quit();
    EXPECT_EQ(late, 0);

    int lost = 0;
    w->SetQuitCallBack([&] { ++lost; });
    // Hiding directly does not run the callback, it only discards it, so the later open and quit
    // find nothing to call.
    w->SetDisplay(false);
    w->Open();
    w->Quit();
    EXPECT_EQ(lost, 0) << "every hide drops the waiting callbacks";
}

TEST_F(WindowOpenQuitTest, OpeningAnOpenWindowRedisplaysButKeepsListAndCurrent) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    a->Open();
    b->Open();
    // Drops the lines of the first two opens, so the trace shows that opening again causes a
    // single display call.
    Trace().clear();
    a->Open();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"TestScreenWindow:display(1)"}));
    ASSERT_EQ(Registry().OpenedWindows().size(), 2u);
    EXPECT_EQ(Registry().CurrentWindow(), b);
    EXPECT_EQ(Registry().CurrentWindowType(), UI_WINDOW_TYPE::TOWN);
}

TEST_F(WindowOpenQuitTest, QuitOfAClosedWindowStillRunsCallbacksAndRepicksCurrent) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    a->Open();
    int ran = 0;
    b->SetQuitCallBack([&] { ++ran; });
    // The window was never opened, yet its callback runs and the current window is chosen again
    // from the list, giving a.
    b->Quit();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Registry().CurrentWindow(), a);
}

TEST_F(WindowOpenQuitTest, QuitCallbackOpeningAnotherWindowLeavesThatOneCurrent) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    a->Open();
    // While this runs a is still listed, so b is added behind it. Once a leaves, b is the only
    // entry and the current window.
    a->SetQuitCallBack([&] { b->Open(); });
    a->Quit();
    EXPECT_EQ(Registry().CurrentWindow(), b);
    ASSERT_EQ(Registry().OpenedWindows().size(), 1u);
}

TEST_F(WindowOpenQuitTest, LoadingStateFollowsTheCover) {
    auto* w = Create<TestScreenWindow>();
    int inits = 0;
    w->SetInitFinishCallBack([&] { ++inits; });
    w->Open();
    w->Initialize();
    EXPECT_FALSE(w->IsInitialize());
    EXPECT_TRUE(w->GetLoading()->ActiveSelf());
    w->InitializeFinish();
    // The second finish finds nothing left to do: the state stays initialized and the callback is
    // not run again.
    w->InitializeFinish();
    EXPECT_TRUE(w->IsInitialize());
    EXPECT_FALSE(w->GetLoading()->ActiveSelf());
    EXPECT_EQ(inits, 1) << "the init callback is one-shot";

    // Puts the window back into loading, so that the quit has a visible cover to hide.
    w->Initialize();
    w->Quit();
    EXPECT_FALSE(w->GetLoading()->ActiveSelf()) << "hiding hides the cover";

    auto* plain = Create<TestOtherWindow>();
    plain->Initialize();
    EXPECT_TRUE(plain->IsInitialize()) << "without a cover the window never waits";
}

TEST_F(WindowOpenQuitTest, IsOpenSelfVersusHierarchy) {
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    auto* w = Create<TestScreenWindow>(true, &parent->GetTransform());
    // Switching off the parent leaves the window's own flag alone, so the two forms of IsOpen()
    // give different answers.
    parent->SetActive(false);
    EXPECT_TRUE(w->IsOpen(true));
    EXPECT_FALSE(w->IsOpen(false));
}

TEST_F(WindowOpenQuitTest, AddChildKeepsTheFirstEntryAndReturnsTheGivenWindow) {
    auto* host = Create<TestScreenWindow>();
    auto* first = Create<TestOtherWindow>();
    auto* second = Create<TestLobbyWindow>();
    EXPECT_EQ(host->AddChild<TestOtherWindow>("pane", first), first);
    // The return value is the window passed in, not the one stored: "pane" still holds first, as
    // GetChild() shows below.
    EXPECT_EQ(host->AddChild<TestLobbyWindow>("pane", second), second);
    EXPECT_EQ(host->AddChild<TestOtherWindow>("other", second), nullptr) << "not of that type";
    EXPECT_EQ(host->GetChild("pane"), first);
    EXPECT_EQ(host->GetChild<TestLobbyWindow>("pane"), nullptr);
    // Without a name the entry is filed under the window's type, and the same type finds it again.
    host->AddChild<TestOtherWindow>(first);
    EXPECT_EQ(host->GetChild(typeid(TestOtherWindow)), first);
}

} // namespace
