// UiUtil's panel docking, book backgrounds and scroll reset.
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/util/UiUtil.h"

// Docks a window inside a rectangle and undocks it by quitting it, switches the two book
// backgrounds, and returns a scroll view to its start. Docking opens the panel first, then
// reparents it, and resets its placement last, because local values are relative to the new
// parent. Null arguments and absent scene objects make these calls do nothing.
void UiUtil::SetDockPannel(engine::RectTransform* rect, UiBaseWindow* pannel) {
    if (!rect || !pannel) return;
    pannel->Open();
    pannel->Owner().SetParent(&rect->Owner(), false);
    engine::Transform* transform = pannel->CachedTransform();
    transform->SetLocalScale({1, 1, 1});
    transform->SetLocalPosition({0, 0, 0});
    if (engine::RectTransform* own = pannel->CachedRectTransform()) {
        own->SetAnchoredPosition({0, 0});
        // Offsets are measured from the anchors, so zeros put the panel's edges exactly on them.
        own->SetOffsetMin({0, 0});
        own->SetOffsetMax({0, 0});
    }
}

void UiUtil::SetUnDockPannel(UiBaseWindow* pannel) {
    if (pannel) pannel->Quit();
}

void UiUtil::SetActiveOnePageBookBg(bool active) {
    MainUiController* root = GetMainUiController();
    // The controller is tested before its book is asked for, and either one may be null.
    if (engine::SceneObject* book = root ? root->BgOnePageBook() : nullptr) book->SetActive(active);
}

void UiUtil::SetActiveTwoPageBookBg(bool active) {
    MainUiController* root = GetMainUiController();
    if (engine::SceneObject* book = root ? root->BgTwoPageBook() : nullptr) book->SetActive(active);
}

void UiUtil::ResetScrollPosition(engine::ScrollRect* scrollRect) {
    if (engine::RectTransform* content = scrollRect ? scrollRect->Content() : nullptr)
        content->SetAnchoredPosition({0, 0});
}
