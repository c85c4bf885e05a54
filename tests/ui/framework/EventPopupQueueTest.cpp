// The event-popup queue: popups raised by game events open one after another in the order queued.
#include <gtest/gtest.h>

#include "tests/support/UiTestSupport.h"

using namespace ui_test;

namespace {

// The rule behind these tests: the popup on screen stays at the front of the queue until it
// leaves, and its leaving opens the next one. A queue of size 1 therefore means one popup showing
// and none waiting.
class EventPopupQueueTest : public UiTest {};

TEST_F(EventPopupQueueTest, ThreePopupsOpenOneAfterAnother) {
    UiBaseWindow* windows[] = {Create<TestScreenWindow>(), Create<TestOtherWindow>(), TestPopup::Instance()};
    // The first call opens its popup at once because nothing is ahead of it; the other two just
    // queue up.
    for (UiBaseWindow* w : windows) w->AddOpenEvent();
    EXPECT_TRUE(windows[0]->IsOpen(false));
    EXPECT_FALSE(windows[1]->IsOpen(false));
    EXPECT_FALSE(windows[2]->IsOpen(false));
    for (int shown = 0; shown < 3; ++shown) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(windows[i]->IsOpen(false), i == shown) << shown << "/" << i;
        // The next popup opens within this call, as no frame runs before the loop checks again.
        windows[shown]->Quit();
    }
    EXPECT_TRUE(Registry().IsEmptyEventWindow());
    for (UiBaseWindow* w : windows) EXPECT_FALSE(w->IsOpen(false));
}

TEST_F(EventPopupQueueTest, CallerCallbacksRunBeforeTheNextPopupOpens) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    std::vector<std::string> order;
    // The callback notes whether `b` is already open when it runs, so a wrong order shows up as
    // "caller-after-b".
    a->SetQuitCallBack([&] { order.push_back(b->IsOpen(false) ? "caller-after-b" : "caller"); });
    a->AddOpenEvent();
    b->AddOpenEvent();
    a->Quit();
    EXPECT_EQ(order, (std::vector<std::string>{"caller"}));
    EXPECT_TRUE(b->IsOpen(false));
    EXPECT_EQ(Registry().EventWindows().size(), 1u);
}

TEST_F(EventPopupQueueTest, RemovedPopupStillOpensWhenThePreviousQuits) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    a->AddOpenEvent();
    b->AddOpenEvent();
    // Removal shortens the list, but `b` still opens when `a` quits. It is then open without an
    // entry, which is why the queue ends up empty here, while in the test above it held one.
    b->RemoveOpenEvent();
    EXPECT_EQ(Registry().EventWindows().size(), 1u);
    a->Quit();
    EXPECT_TRUE(b->IsOpen(false));
    EXPECT_TRUE(Registry().IsEmptyEventWindow());
}

TEST_F(EventPopupQueueTest, QueuedPopupEntersTheOpenListOnlyWhenItOpens) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    a->AddOpenEvent();
    b->AddOpenEvent();
    // A waiting popup is not the current window and is missing from the opened list, so code that
    // walks the open windows does not meet it early.
    EXPECT_EQ(Registry().CurrentWindow(), a);
    ASSERT_EQ(Registry().OpenedWindows().size(), 1u);
    a->Quit();
    EXPECT_EQ(Registry().CurrentWindow(), b);
}

// The queue follows the registry, not the quit callbacks that every hide drops.
struct LeaveCase {
    const char* name;
    // A plain function pointer, so the ways listed below must be lambdas without captures.
    void (*leave)(UIManager& registry, UiBaseWindow& shown);
};

class EventPopupLeaveTest : public UiTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(EventPopupLeaveTest, TheQueuedPopupOpensAfterTheOneOnScreenLeaves) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    a->AddOpenEvent();
    b->AddOpenEvent();
    ASSERT_TRUE(a->IsOpen(false));
    ASSERT_FALSE(b->IsOpen(false));
    // One of the ways destroys `a`, so nothing after this line may use it.
    GetParam().leave(Registry(), *a);
    EXPECT_TRUE(b->IsOpen(false));
    ASSERT_EQ(Registry().EventWindows().size(), 1u);
    EXPECT_EQ(Registry().EventWindows().front().Get(), b);
    b->Quit();
    EXPECT_TRUE(Registry().IsEmptyEventWindow());
}

// Five ways off the screen, of which Quit is just one. The third asks the registry for the same
// key with the display flag false, which hides the window that already exists.
INSTANTIATE_TEST_SUITE_P(
    Ways, EventPopupLeaveTest,
    ::testing::Values(LeaveCase{"Quit", [](UIManager&, UiBaseWindow& w) { w.Quit(); }},
                      LeaveCase{"HiddenByTheRegistry", [](UIManager& r, UiBaseWindow& w) { r.HideWindowUI(&w, false); }},
                      LeaveCase{"HiddenByARequestForItHidden",
                                [](UIManager& r, UiBaseWindow& w) { r.CreateWindowUI(w.UIKey, nullptr, false); }},
                      LeaveCase{"SetDisplayFalse", [](UIManager&, UiBaseWindow& w) { w.SetDisplay(false); }},
                      LeaveCase{"DestroyedOnScreen", [](UIManager&, UiBaseWindow& w) { engine::DestroyImmediate(&w.Owner()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventPopupQueueTest, APopupDestroyedWhileItWaitsIsSkipped) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    TestPopup* c = TestPopup::Instance();
    // The casts give the braced list one element type; three different pointer types could not be
    // deduced.
    for (UiBaseWindow* w : {static_cast<UiBaseWindow*>(a), static_cast<UiBaseWindow*>(b), static_cast<UiBaseWindow*>(c)})
        w->AddOpenEvent();
    // `b` is destroyed while waiting, and its pointer is not used after this. Its entry must
    // neither block the queue nor disturb `a`; after `a` quits, the turn passes straight to `c`.
    engine::DestroyImmediate(&b->Owner());
    EXPECT_TRUE(a->IsOpen(false)) << "the one on screen stays";
    EXPECT_FALSE(c->IsOpen(false));
    a->Quit();
    EXPECT_TRUE(c->IsOpen(false));
    ASSERT_EQ(Registry().EventWindows().size(), 1u);
    EXPECT_EQ(Registry().EventWindows().front().Get(), c);
}

TEST_F(EventPopupQueueTest, AHiddenWaitingPopupKeepsItsPlace) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    a->AddOpenEvent();
    b->AddOpenEvent();
    // Asking for the waiting one hidden is no leaving: it was never on screen.
    Create<TestOtherWindow>(false);
    EXPECT_TRUE(a->IsOpen(false));
    // Both entries are still there, the one showing and the one waiting, so `b` gets its turn when
    // `a` quits.
    EXPECT_EQ(Registry().EventWindows().size(), 2u);
    a->Quit();
    EXPECT_TRUE(b->IsOpen(false));
}

} // namespace
