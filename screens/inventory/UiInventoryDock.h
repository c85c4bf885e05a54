// Docking the inventory kinds into a host's panel: part of UiUtil, kept with the inventories it docks.
#pragma once

#include <functional>

class InventorySlotData;
class InventorySortHandler;
class UiBaseWindow;
class UiDockPannel;
class UiInventoryBlessScrollWindow;
class UiInventoryCostumeWindow;
class UiInventoryEquipmentWindow;
class UiInventorySkillWindow;
class UiInventoryUniteWindow;

/// Each routine hands `handler` to the kind's single window, then, with a panel, attaches it under `parent`, adds
/// `clickDelegate` (when given) and builds the content. Returns the window (null before the main scene's UI
/// root exists). Main thread only.
namespace UiUtil {
using InventoryClickDelegate = std::function<void(InventorySlotData*)>;
::UiInventoryEquipmentWindow* SetDockEquipmentInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                        InventorySortHandler* handler,
                                                        InventoryClickDelegate clickDelegate = {});
::UiInventoryBlessScrollWindow* SetDockBlessScrollInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                            InventorySortHandler* handler,
                                                            InventoryClickDelegate clickDelegate = {});
::UiInventorySkillWindow* SetDockSkillInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                InventorySortHandler* handler,
                                                InventoryClickDelegate clickDelegate = {});
::UiInventoryCostumeWindow* SetDockCostumeInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                    InventorySortHandler* handler,
                                                    InventoryClickDelegate clickDelegate = {});
::UiInventoryUniteWindow* SetDockUniteInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                InventorySortHandler* handler,
                                                InventoryClickDelegate clickDelegate = {});
} // namespace UiUtil
