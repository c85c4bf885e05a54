// A grid row's layout.
#include "ui/widgets/UiCellGridGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutGroup.h"

// Caches the row's layout group on first need, so InitializeLayout works whether it is called
// before or after OnStart.
void UiCellGridGroup::FindLayoutGroup() {
    if (!_layoutGroup) _layoutGroup = GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
}

void UiCellGridGroup::OnStart() {
    BaseCellView::OnStart();
    FindLayoutGroup();
}

void UiCellGridGroup::InitializeLayout(float space, bool isControlWidth, bool isExpandWidth) {
    FindLayoutGroup();
    engine::HorizontalOrVerticalLayoutGroup* group = _layoutGroup.Get();
    // Without a layout group the settings are dropped, not kept for a later call.
    if (!group) return;
    group->SetChildForceExpandWidth(isExpandWidth);
    group->SetChildControlWidth(isControlWidth);
    group->SetSpacing(space);
}
