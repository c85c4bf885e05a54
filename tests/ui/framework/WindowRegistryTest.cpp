// The window registry: creation from templates, liveness of entries, clearing and the current window.
#include <gtest/gtest.h>

#include "tests/support/UiTestSupport.h"

using namespace ui_test;

namespace {

// The registry creates windows from templates by key, keeps one entry per key and tracks which
// opened window is current. The tests go through Create() or the registry directly and compare
// pointers to tell a reused window from a new one. Entries are checked for liveness on lookup, so
// a destroyed window counts as absent. Parking, clearing and hiding with removal take entries out
// without necessarily destroying the window.
class WindowRegistryTest : public UiTest {};

TEST_F(WindowRegistryTest, CreatesOnceThenOnlyShowsOrHides) {
    auto* w = Create<TestScreenWindow>(false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->UIKey, "TestScreenWindow");
    EXPECT_EQ(w->Owner().Name(), "TestScreenWindow");
    EXPECT_FALSE(w->IsOpen(true));
    // Taken after the first creation, so an unchanged count at the end proves that the later
    // Create() calls loaded no template.
    const int loads = Registry().TemplateLoadCount();
    w->Open();
    int dropped = 0;
    w->SetQuitCallBack([&] { ++dropped; });
    // With a live entry, Create() only applies the show flag: false hides the same window and true
    // shows it again.
    EXPECT_EQ(Create<TestScreenWindow>(false), w);
    EXPECT_FALSE(w->IsOpen(true));
    EXPECT_EQ(w->QuitCallBackCount(), 0u) << "hiding through the registry drops the quit callbacks";
    EXPECT_EQ(Create<TestScreenWindow>(true), w);
    EXPECT_TRUE(w->IsOpen(true));
    EXPECT_EQ(Registry().TemplateLoadCount(), loads);
    EXPECT_EQ(dropped, 0);
}

TEST_F(WindowRegistryTest, EntryOfADestroyedWindowIsAbsentAndReplacedOnTheNextCreation) {
    auto* w = Create<TestScreenWindow>();
    engine::DestroyImmediate(&w->Owner());
    EXPECT_EQ(Registry().FindWindowUI("TestScreenWindow"), nullptr);
    auto* again = Create<TestScreenWindow>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Registry().FindWindowUI("TestScreenWindow"), again);
}

TEST_F(WindowRegistryTest, CreationFailuresYieldNullAndRegisterNothing) {
    EXPECT_EQ(Registry().CreateWindowUI("NoSuchWindow", nullptr, true), nullptr);
    EXPECT_EQ(Registry().CreateWindowUI("TestNoWindow", nullptr, true), nullptr);
    EXPECT_EQ(Registry().FindWindowUI("TestNoWindow"), nullptr);
    // The rejected instance may linger until the frame ends, so the search for it comes after one.
    driver.Frame();
    EXPECT_EQ(driver.Find("TestNoWindow"), nullptr) << "the instance without a window component is not left behind";
}

TEST_F(WindowRegistryTest, MissingFieldNodeIsLoggedWithTemplateAndField) {
    Registry().CreateWindowUI("TestMissingField", nullptr, false);
    ASSERT_FALSE(errors.empty());
    // The message has to name both the template and the field, or the broken node could not be
    // found from the log.
    EXPECT_NE(errors.front().find("TestMissingField"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find("textTitle"), std::string::npos) << errors.front();
}

TEST_F(WindowRegistryTest, ClearKeepsLobbyStaticAndDestroyedEntriesAndDropsTheRest) {
    auto* screen = Create<TestScreenWindow>();
    auto* lobby = Create<TestLobbyWindow>();
    auto* popup = TestStaticPopup::Instance();
    auto* other = Create<TestOtherWindow>();
    ASSERT_TRUE(screen && lobby && popup && other);
    // Leaves a dead entry for the clear to meet. FindWindowUI() returns null for it either way, so
    // the test creates the window again instead of looking it up.
    engine::DestroyImmediate(&other->Owner());
    Registry().ClearDynamicRepository();
    EXPECT_EQ(Registry().FindWindowUI("TestScreenWindow"), nullptr);
    EXPECT_EQ(Registry().FindWindowUI("TestLobbyWindow"), lobby);
    EXPECT_EQ(Registry().FindWindowUI("TestStaticPopup"), popup);
    EXPECT_NE(Create<TestOtherWindow>(), nullptr) << "the destroyed entry is replaced on request";
    EXPECT_TRUE(screen->Owner().ActiveInHierarchy() || !screen->IsDestroyed()) << "windows are not destroyed";
}

TEST_F(WindowRegistryTest, StaticPopupsNeverBecomeCurrent) {
    EXPECT_EQ(Registry().CurrentWindowType(), UI_WINDOW_TYPE::NONE);
    auto* screen = Create<TestScreenWindow>();
    auto* stat = TestStaticPopup::Instance();
    stat->Open();
    EXPECT_EQ(Registry().CurrentWindow(), nullptr);
    screen->Open();
    // Quitting and opening again moves the static popup behind the screen in the opened list. When
    // the screen quits, the popup is the last entry, and as it cannot become current, the registry
    // goes on reporting the closed screen.
    stat->Quit();
    stat->Open();
    EXPECT_EQ(Registry().CurrentWindow(), screen);
    screen->Quit();
    EXPECT_EQ(Registry().CurrentWindow(), screen) << "the static popup is now last, so the current stays";
    EXPECT_EQ(Registry().CurrentWindowType(), UI_WINDOW_TYPE::STAGE);
}

TEST_F(WindowRegistryTest, PreloadParksAndReturnsUnderTheNewParent) {
    auto* w = Create<TestScreenWindow>();
    // Parking takes the window out of lookup but keeps the object. The next Create() returns that
    // same object and puts it under the parent it is given.
    Registry().CachedPreLoad("TestScreenWindow");
    EXPECT_EQ(Registry().FindWindowUI("TestScreenWindow"), nullptr);
    engine::SceneObject* parent = engine::SceneObject::Create("Layer");
    EXPECT_EQ(Create<TestScreenWindow>(true, &parent->GetTransform()), w);
    EXPECT_EQ(w->Owner().Parent(), parent);
}

TEST_F(WindowRegistryTest, HideWindowUiByKeyWindowAndTransform) {
    auto* a = Create<TestScreenWindow>(true);
    auto* b = Create<TestOtherWindow>(true);
    // The flag decides about the entry: true hides the window and drops it from the registry,
    // false hides it and keeps it registered.
    Registry().HideWindowUI(&b->GetTransform(), true);
    EXPECT_FALSE(b->IsOpen(true));
    EXPECT_EQ(Registry().FindWindowUI("TestOtherWindow"), nullptr);
    Registry().HideWindowUI(a, false);
    EXPECT_FALSE(a->IsOpen(true));
    EXPECT_EQ(Registry().FindWindowUI("TestScreenWindow"), a);
}

} // namespace
