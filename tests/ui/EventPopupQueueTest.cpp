// The event-popup queue: popups raised by game events open one after another in the order queued.
#include <gtest/gtest.h>

#include "tests/support/UiTestSupport.h"

using namespace ui_test;

namespace {

// Follows windows through the event queue: the first one added opens at once, later ones wait, and
// quitting the open one opens the next. The tests also pin what happens around that step, namely
// when callbacks run, what removal does and when a window counts as opened.
class EventPopupQueueTest : public UiTest {};

TEST_F(EventPopupQueueTest, ThreePopupsOpenOneAfterAnother) {
    UiBaseWindow* windows[] = {Create<TestScreenWindow>(), Create<TestOtherWindow>(), TestPopup::Instance()};
    for (UiBaseWindow* w : windows) w->AddOpenEvent();
    EXPECT_TRUE(windows[0]->IsOpen(false));
    EXPECT_FALSE(windows[1]->IsOpen(false));
    EXPECT_FALSE(windows[2]->IsOpen(false));
    for (int shown = 0; shown < 3; ++shown) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(windows[i]->IsOpen(false), i == shown) << shown << "/" << i;
        // Quitting hands over to the next window, which the next round checks. After the third the
        // queue is empty.
        windows[shown]->Quit();
    }
    EXPECT_TRUE(Registry().IsEmptyEventWindow());
    for (UiBaseWindow* w : windows) EXPECT_FALSE(w->IsOpen(false));
}

TEST_F(EventPopupQueueTest, CallerCallbacksRunBeforeTheNextPopupOpens) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    std::vector<std::string> order;
    // The callback notes whether b is open at the moment it runs, so the recorded word proves the
    // order.
    a->SetQuitCallBack([&] { order.push_back(b->IsOpen(false) ? "caller-after-b" : "caller"); });
    a->AddOpenEvent();
    b->AddOpenEvent();
    a->Quit();
    EXPECT_EQ(order, (std::vector<std::string>{"caller"}));
    EXPECT_TRUE(b->IsOpen(false));
    // An open popup keeps its place in the queue until it quits.
    EXPECT_EQ(Registry().EventWindows().size(), 1u);
}

TEST_F(EventPopupQueueTest, RemovedPopupStillOpensWhenThePreviousQuits) {
    auto* a = Create<TestScreenWindow>();
    auto* b = Create<TestOtherWindow>();
    a->AddOpenEvent();
    b->AddOpenEvent();
    // Removal shortens the queue, yet a still opens b when it quits.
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
    EXPECT_EQ(Registry().CurrentWindow(), a);
    ASSERT_EQ(Registry().OpenedWindows().size(), 1u);
    a->Quit();
    EXPECT_EQ(Registry().CurrentWindow(), b);
}

} // namespace
