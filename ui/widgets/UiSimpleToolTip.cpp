// The tooltip: placement at the pressed slot, text, and the layout before it is kept on the screen.
#include "ui/widgets/UiSimpleToolTip.h"

#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/UiEdgePlacement.h"

void UiSimpleToolTip::OnCreate() {
    UiStaticPopupWindow::OnCreate();
    pannelTransform = BindNode<engine::RectTransform>("pannelTransform");
    rootLayoutGroup = BindNode<engine::RectTransform>("rootLayoutGroup");
    textTooltipText = BindNode<engine::Label>("textTooltipText");
}

void UiSimpleToolTip::SetPosition(engine::Vector3 position) {
    engine::RectTransform* pannel = pannelTransform.Get();
    engine::RectTransform* window = CachedRectTransform();
    if (!pannel || !window) return;
    // The overlay canvas has no camera: its world space is the screen.
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, position);
    const engine::Vector2 local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*window, screen);
    pannel->SetPivot({0, 0});
    pannel->SetLocalPosition({local.x, local.y, 0});
}

void UiSimpleToolTip::SetTooltipText(std::string_view text) {
    if (engine::Label* label = textTooltipText.Get()) label->SetText(std::string(text));
}

void UiSimpleToolTip::Open() {
    UiStaticPopupWindow::Open();
    Owner().SetAsLastSibling();
    // Every layout below the root at once, so the panel has its size for the text before it is placed.
    if (engine::RectTransform* root = rootLayoutGroup.Get()) engine::LayoutRebuilder::RebuildTree(root->Owner());
    Refresh();
}

void UiSimpleToolTip::Refresh() {
    engine::RectTransform* pannel = pannelTransform.Get();
    engine::RectTransform* window = CachedRectTransform();
    if (pannel && window) PlaceInsideWindow(*pannel, *window);
}
