// The main UI root's window accessors: a window is made once under its layer, then handed out again, by its class
// or by its key.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiLoadingPopupWindow.h"
#include "ui/util/UiUtil.h"

namespace {

using MainUiControllerTest = ui_test::UiTest;

TEST_F(MainUiControllerTest, AWindowIsMadeUnderItsLayerOnceAndReachedThroughTheInstalledRoot) {
    auto* root = engine::SceneObject::Create("MainSceneManager")->AddComponent<MainUiController>();
    ASSERT_NE(root->MainCanvas(), nullptr);
    UiLoadingPopupWindow* loading = root->UiLoadingPopupWindow();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->Owner().Parent(), &root->MainCanvas()->Owner());
    EXPECT_FALSE(loading->Owner().ActiveSelf()) << "made hidden, never opened by the accessor";
    EXPECT_EQ(root->UiLoadingPopupWindow(), loading);
    EXPECT_EQ(Registry().FindWindowUI("UiLoadingPopupWindow"), loading);

    // Without the shell's lookup there is no main UI root; with it, the routines reach this one.
    EXPECT_EQ(UiUtil::GetMainUiController(), nullptr);
    UiUtil::SetMainUiControllerSource([root] { return root; });
    EXPECT_EQ(UiUtil::GetMainUiController(), root);
    UiUtil::BeginLoading();
    EXPECT_TRUE(loading->IsOpen(false));
}

TEST_F(MainUiControllerTest, AWindowNamedByItsKeyIsTheOneItsAccessorHandsOut) {
    auto* root = engine::SceneObject::Create("MainSceneManager")->AddComponent<MainUiController>();
    UiBaseWindow* named = root->WindowByKey("UiLoadingPopupWindow");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Owner().Parent(), &root->MainCanvas()->Owner()) << "made under the layer the list gives it";
    EXPECT_EQ(root->UiLoadingPopupWindow(), named);
    EXPECT_EQ(root->WindowByKey("UiLoadingPopupWindow"), named);
    EXPECT_EQ(root->WindowByKey("UiNoSuchWindow"), nullptr) << "a name outside the main scene's list";
}

} // namespace
