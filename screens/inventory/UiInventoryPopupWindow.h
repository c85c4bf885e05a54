// UiInventoryPopupWindow: the quick slot's bag popup, docking the united inventory with no host tap handler.
#pragma once

#include "engine/base/Object.h"
#include "player/inventory/InventorySortHandler.h"
#include "ui/framework/UiPopupWindow.h"

class UiDockPannel;
class UiInventoryUniteWindow;

/// A tap in its grid opens the detail popup of what was tapped. Main thread only.
class UiInventoryPopupWindow : public UiPopupWindow<UiInventoryPopupWindow> {
public:
    /// The popup open; no filter flags, sort flags 188; the united inventory docked.
    void Open() override;
    void RefreshWindow() override;
    /// Base quit; everything detached from the dock panel.
    void Quit() override;

    UiInventoryUniteWindow* CachedInventory() const { return _cachedInventory.Get(); }
    InventorySortHandler& SortHandler() { return _sortHandler; }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiDockPannel> _dockPannel;
    engine::Ref<UiInventoryUniteWindow> _cachedInventory;
    InventorySortHandler _sortHandler;
};
