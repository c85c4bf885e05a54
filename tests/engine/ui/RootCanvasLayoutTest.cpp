// A window that brings its own root canvas lays its groups out against the screen, not its authored size.
#include "tests/support/UiFixture.h"

#include "engine/ui/LayoutGroup.h"

namespace {

using namespace uitest;

class RootCanvasLayout : public UiTest {};

TEST_F(RootCanvasLayout, GroupsFollowTheScreenSizeTheRootTakes) {
    // Built inactive, as a template is, with the authored 100x100 root rectangle.
    SceneObject* root = SceneObject::Create("Window");
    root->SetActive(false);
    auto* rootRect = root->AddComponent<RectTransform>();
    rootRect->SetSizeDelta({100, 100});
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler->SetReferenceResolution({1080, 1920});
    RectTransform* row = MakeRect("Row", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* group = row->Owner().AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(true);
    group->SetChildForceExpandWidth(true);
    RectTransform* left = MakeRect("Left", &row->Owner());
    RectTransform* right = MakeRect("Right", &row->Owner());
    root->SetActive(true);

    driver.Frames(3);
    EXPECT_FLOAT_EQ(rootRect->SizeDelta().x, 1080);
    EXPECT_FLOAT_EQ(left->SizeDelta().x, 540);
    EXPECT_FLOAT_EQ(right->SizeDelta().x, 540);

    // A new screen size (rotation) is taken up the same way.
    ScreenSize::Set(2160, 1920);
    driver.Frames(2);
    EXPECT_FLOAT_EQ(left->SizeDelta().x + right->SizeDelta().x, rootRect->SizeDelta().x);
}

} // namespace
