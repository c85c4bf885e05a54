// The quick slot's bag popup.
#include "screens/inventory/UiInventoryPopupWindow.h"

#include "engine/ui/Selectable.h"
#include "player/inventory/InventoryUtil.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "ui/framework/UiDockPannel.h"

// Shows the united inventory inside a popup that owns its own sort handler. Open prepares the
// handler and docks the window, RefreshWindow passes refreshes on to it, and Quit detaches it and
// forgets it. Open relies on the dock panel bound here.
void UiInventoryPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _dockPannel = BindNode<UiDockPannel>("_dockPannel");
    engine::Ref<UiInventoryPopupWindow> self(this);
    if (engine::Button* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiInventoryPopupWindow::Open() {
    UiPopupWindow::Open();
    // The flags are set before docking, because docking hands over this handler and builds the
    // content with it.
    InventoryUtil::ResetFilterFlag(_sortHandler);
    InventoryUtil::SetSortFlag(_sortHandler, static_cast<INVENTORY_SORT_FLAG>(InventoryUtil::DefaultSortOption));
    _cachedInventory = UiUtil::SetDockUniteInventory(this, _dockPannel.Get(), &_sortHandler);
}

void UiInventoryPopupWindow::RefreshWindow() {
    UiPopupWindow::RefreshWindow();
    // The reference is empty before Open and after Quit, so a refresh then stops at the base
    // class.
    if (UiInventoryUniteWindow* inventory = _cachedInventory.Get()) inventory->Refresh();
}

void UiInventoryPopupWindow::Quit() {
    UiPopupWindow::Quit();
    if (UiDockPannel* pannel = _dockPannel.Get()) pannel->ClearAttachWindows();
    _cachedInventory.Reset();
}
