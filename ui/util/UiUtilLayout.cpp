// UiUtil's docking, book backgrounds, scroll reset and the screen and canvas coordinate conversions.
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/ScrollRect.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/util/UiUtil.h"

::UiInventoryEquipmentWindow* UiUtil::SetDockEquipmentInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                                InventorySortHandler* handler,
                                                                InventoryClickDelegate clickDelegate) {
    // PENDING: DockInventory(GetMainUiController()->UiInventoryEquipmentWindow(), parent, pannel, handler,
    // clickDelegate, DockOrder::OPEN_FIRST) once the inventory windows exist (inventory issue).
    (void)parent, (void)pannel, (void)handler, (void)clickDelegate;
    return nullptr;
}

::UiInventoryBlessScrollWindow* UiUtil::SetDockBlessScrollInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                                    InventorySortHandler* handler,
                                                                    InventoryClickDelegate clickDelegate) {
    // PENDING: DockInventory(GetMainUiController()->UiInventoryBlessScrollWindow(), parent, pannel, handler,
    // clickDelegate, DockOrder::OPEN_FIRST) once the inventory windows exist (inventory issue).
    (void)parent, (void)pannel, (void)handler, (void)clickDelegate;
    return nullptr;
}

::UiInventorySkillWindow* UiUtil::SetDockSkillInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                        InventorySortHandler* handler,
                                                        InventoryClickDelegate clickDelegate) {
    // PENDING: DockInventory(GetMainUiController()->UiInventorySkillWindow(), parent, pannel, handler,
    // clickDelegate, DockOrder::OPEN_FIRST) once the inventory windows exist (inventory issue).
    (void)parent, (void)pannel, (void)handler, (void)clickDelegate;
    return nullptr;
}

::UiInventoryCostumeWindow* UiUtil::SetDockCostumeInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                            InventorySortHandler* handler,
                                                            InventoryClickDelegate clickDelegate) {
    // PENDING: DockInventory(GetMainUiController()->UiInventoryCostumeWindow(), parent, pannel, handler,
    // clickDelegate, DockOrder::INITIALIZE_FIRST) once the inventory windows exist (inventory issue).
    (void)parent, (void)pannel, (void)handler, (void)clickDelegate;
    return nullptr;
}

::UiInventoryUniteWindow* UiUtil::SetDockUniteInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                        InventorySortHandler* handler,
                                                        InventoryClickDelegate clickDelegate) {
    // PENDING: DockInventory(GetMainUiController()->UiInventoryUniteWindow(), parent, pannel, handler,
    // clickDelegate, DockOrder::INITIALIZE_FIRST) once the inventory windows exist (inventory issue).
    (void)parent, (void)pannel, (void)handler, (void)clickDelegate;
    return nullptr;
}

void UiUtil::SetDockPannel(engine::RectTransform* rect, UiBaseWindow* pannel) {
    if (!rect || !pannel) return;
    pannel->Open();
    pannel->Owner().SetParent(&rect->Owner(), false);
    engine::Transform* transform = pannel->CachedTransform();
    transform->SetLocalScale({1, 1, 1});
    transform->SetLocalPosition({0, 0, 0});
    if (engine::RectTransform* own = pannel->CachedRectTransform()) {
        own->SetAnchoredPosition({0, 0});
        own->SetOffsetMin({0, 0});
        own->SetOffsetMax({0, 0});
    }
}

void UiUtil::SetUnDockPannel(UiBaseWindow* pannel) {
    if (pannel) pannel->Quit();
}

void UiUtil::SetActiveOnePageBookBg(bool active) {
    MainUiController* root = GetMainUiController();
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

engine::Rect UiUtil::GetScreenCoordinates(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

engine::Vector3 UiUtil::ViewportToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 viewport) {
    const engine::RectTransform* rect = canvas.GetRectTransform();
    const engine::Vector2 size = rect ? rect->RectSize() : engine::Vector2{0, 0};
    return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, 0};
}

engine::Vector3 UiUtil::WorldToCanvasPosition(const engine::Canvas& canvas, engine::Vector3 world,
                                              const engine::ICameraProjection* camera) {
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, world);
    return ScreenToCanvasPosition(canvas, screen);
}

engine::Vector3 UiUtil::ScreenToCanvasPosition(const engine::Canvas& canvas, engine::Vector2 screen) {
    const auto width = static_cast<float>(engine::ScreenSize::Width());
    const auto height = static_cast<float>(engine::ScreenSize::Height());
    return ViewportToCanvasPosition(canvas, {screen.x / width, screen.y / height, 0});
}

engine::Vector2 UiUtil::GetCenterPosition(const engine::RectTransform& transform, engine::Rect rect) {
    const engine::Vector2 own = transform.RectSize();
    const engine::Vector2 centre = rect.Center();
    const auto width = static_cast<float>(engine::ScreenSize::Width());
    const auto height = static_cast<float>(engine::ScreenSize::Height());
    return {width / 2 + centre.x - own.x / 2, height / 2 - (centre.y - own.y / 2)};
}
