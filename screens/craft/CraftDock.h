// The crafting tabs' shared steps: undocking their inventory, a refresh of it, and the toast they refuse with.
#pragma once

#include "engine/base/Object.h"
#include "ui/framework/UiDockPannel.h"

/// Clears the docked grid's data (its taps and selection go with the detach) and detaches every window from
/// `panel`; the grid is forgotten.
template <class Inventory>
void UndockCraftInventory(engine::Ref<Inventory>& inventory, UiDockPannel* panel) {
    if (Inventory* grid = inventory.Get()) grid->ClearData();
    if (panel) panel->ClearAttachWindows();
    inventory.Reset();
}

/// Rebuilds the docked grid when there is one.
template <class Inventory>
void RefreshCraftInventory(const engine::Ref<Inventory>& inventory) {
    if (Inventory* grid = inventory.Get()) grid->Refresh();
}
