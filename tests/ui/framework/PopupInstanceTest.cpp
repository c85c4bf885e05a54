// Popup instances (one per class, adopted from the registry, rebuilt when disposable), OpenPanelSort and docking.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/util/UiUtil.h"

using namespace ui_test;

namespace {

// Each popup class hands out one object through its static Instance(), which either creates the
// window or adopts the one the registry already holds. These tests look at that object through the
// registry, through its parent in the scene and through weak references, so that unregistering and
// destruction can be told apart. The DockTest fixture adds a dock panel, a host window and a
// hidden window to be docked. In both groups IsOpen(true) asks for the window's own flag and
// IsOpen(false) for its state in the hierarchy.
class PopupInstanceTest : public UiTest {};

TEST_F(PopupInstanceTest, InstanceIsReusedAndRebuiltAfterItsObjectIsDestroyed) {
    TestPopup* first = TestPopup::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsOpen(true)) << "created hidden";
    EXPECT_EQ(TestPopup::Instance(), first);
    EXPECT_TRUE(TestPopup::IsInstance());
    // Compared by id: the allocator may hand the freed window's address to the new one.
    const int64_t firstId = first->InstanceId();
    // Destruction happens within this call, so IsInstance() must turn false without a frame being
    // stepped. The pointer first dangles from here on, which is why its id was copied out
    // beforehand.
    engine::DestroyImmediate(&first->Owner());
    EXPECT_FALSE(TestPopup::IsInstance());
    TestPopup* second = TestPopup::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->InstanceId(), firstId);
}

TEST_F(PopupInstanceTest, InstanceAdoptsAWindowCreatedElsewhereAndKeepsItsParent) {
    engine::SceneObject* fixedSize = engine::SceneObject::Create("PopupFixedSizeCanvas");
    auto* made = Create<TestPopup>(true, &fixedSize->GetTransform());
    // A scale other than 1 makes the adoption visible: Instance() puts the scale back to 1 but
    // leaves the parent as it was.
    made->GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(TestPopup::Instance(), made);
    EXPECT_EQ(made->Owner().Parent(), fixedSize);
    EXPECT_EQ(made->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_TRUE(made->IsOpen(true)) << "a found popup keeps its display state";
}

TEST_F(PopupInstanceTest, StaticPopupLivesOnTheStaticCanvas) {
    TestStaticPopup* popup = TestStaticPopup::Instance();
    ASSERT_NE(popup, nullptr);
    engine::Transform* canvas = UiUtil::GetUiStaticCanvas();
    EXPECT_EQ(popup->Owner().Parent(), &canvas->Owner());
    EXPECT_EQ(canvas->Owner().Name(), "StaticCanvas");
    EXPECT_EQ(UiUtil::GetUiStaticCanvas(), canvas) << "made once";
    EXPECT_EQ(popup->GetWindow(), UiBaseWindow::WINDOW_TYPE::STATIC_WINDOW);
}

TEST_F(PopupInstanceTest, DisposablePopupGoesWhenItClosesNotWhenItOpens) {
    TestDisposablePopup* first = TestDisposablePopup::Instance();
    ASSERT_NE(first, nullptr);
    // The weak reference turns false once the object is gone, which the raw pointer could not
    // show.
    engine::Ref<TestDisposablePopup> firstRef(first);
    first->Open();
    driver.Frame();
    ASSERT_TRUE(firstRef) << "opening keeps it";
    EXPECT_TRUE(first->IsOpen(false));
    EXPECT_TRUE(TestDisposablePopup::IsInstance());
    EXPECT_EQ(Registry().FindWindowUI("TestDisposablePopup"), first);
    // Closing takes the popup out of the registry at once, while the object itself lives until the
    // frame ends. The two checks before the next Frame() cover the first half, firstRef the
    // second.
    first->Quit();
    EXPECT_FALSE(TestDisposablePopup::IsInstance());
    EXPECT_EQ(Registry().FindWindowUI("TestDisposablePopup"), nullptr);
    driver.Frame();
    EXPECT_FALSE(firstRef) << "destroyed at the end of the frame";
    TestDisposablePopup* second = TestDisposablePopup::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(Registry().FindWindowUI("TestDisposablePopup"), nullptr);
}

TEST_F(PopupInstanceTest, OpenPanelSortQuitsTheSenderOnlyWhenThePopupIsAlreadyOpen) {
    auto* sender = Create<TestScreenWindow>();
    TestPopup* popup = TestPopup::Instance();
    sender->Open();
    // The popup is still closed here, so this call only opens it. The identical call below finds
    // it open and closes the sender instead.
    popup->OpenPanelSort(sender);
    EXPECT_TRUE(sender->IsOpen(false));
    EXPECT_TRUE(popup->IsOpen(false));
    popup->OpenPanelSort(sender);
    EXPECT_FALSE(sender->IsOpen(false));
    EXPECT_TRUE(popup->IsOpen(false));
}

class DockTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::SceneObject* hostObject = engine::SceneObject::Create("Host");
        panel = engine::SceneObject::Create("Panel", hostObject)->AddComponent<UiDockPannel>();
        host = Create<TestScreenWindow>(true);
        // Starts hidden, so that the attach test can see SetAttach() open it.
        docked = Create<TestDockWindow>(false);
    }
    UiDockPannel* panel = nullptr;
    TestScreenWindow* host = nullptr;
    TestDockWindow* docked = nullptr;
};

TEST_F(DockTest, AttachOpensReparentsAndRunsTheOneShotAttachCallback) {
    int attached = 0;
    docked->EventOnAttach = [&] { ++attached; };
    panel->SetAttach(docked, host);
    EXPECT_TRUE(docked->IsOpen(false));
    EXPECT_EQ(docked->Owner().Parent(), &panel->Owner());
    EXPECT_EQ(docked->ParentWindow(), host);
    EXPECT_EQ(attached, 1);
    // Emptied so that whatever the second attach of the same window might trigger would stand out.
    Trace().clear();
    panel->SetAttach(docked, host);
    EXPECT_TRUE(Trace().empty()) << "an attached key is not opened again";
}

TEST_F(DockTest, DetachKeepsTheWindowOpenAndInPlace) {
    // Detaching a window that was never attached has to leave the panel able to attach it
    // afterwards.
    panel->SetDettach(docked);
    int detached = 0;
    docked->EventOnDettach = [&] { ++detached; };
    panel->SetAttach(docked, host);
    panel->SetDettach(docked);
    EXPECT_EQ(detached, 1);
    EXPECT_EQ(docked->ParentWindow(), nullptr);
    EXPECT_TRUE(docked->IsOpen(false));
    // Detaching clears the parent window and the panel's entry only; the scene parent stays the
    // panel.
    EXPECT_EQ(docked->Owner().Parent(), &panel->Owner());
    EXPECT_FALSE(panel->IsAttached(docked->UIKey));
}

} // namespace
