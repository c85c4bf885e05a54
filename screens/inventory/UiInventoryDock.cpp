// UiUtil's inventory docking routines: each kind's window from the main UI root, docked in its step order.
#include "screens/inventory/UiInventoryDock.h"

#include "screens/inventory/UiInventoryWindows.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/util/UiUtilDock.h"

namespace {

// Looks up one inventory kind's window on the main UI root and hands it to DockInventory together
// with the host's panel, sort handler and tap callback. The five routines share this shape and
// differ in the window they ask for and in the DockOrder they pass. Equipment, bless scroll and
// skill windows use OPEN_FIRST, while costume and unite windows use INITIALIZE_FIRST. A missing
// root is not an error here: it becomes a null window that travels through the same call.
MainUiController* Root() { return UiUtil::GetMainUiController(); }

} // namespace

::UiInventoryEquipmentWindow* UiUtil::SetDockEquipmentInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                                InventorySortHandler* handler,
                                                                InventoryClickDelegate clickDelegate) {
    // Read once into a local so that the null test and the window lookup use the same pointer.
    MainUiController* root = Root();
    // The delegate was taken by value, so moving it on avoids copying the std::function; it must
    // not be used after this call.
    return DockInventory(root ? root->UiInventoryEquipmentWindow() : nullptr, parent, pannel, handler,
                         std::move(clickDelegate), DockOrder::OPEN_FIRST);
}

::UiInventoryBlessScrollWindow* UiUtil::SetDockBlessScrollInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                                    InventorySortHandler* handler,
                                                                    InventoryClickDelegate clickDelegate) {
    MainUiController* root = Root();
    return DockInventory(root ? root->UiInventoryBlessScrollWindow() : nullptr, parent, pannel, handler,
                         std::move(clickDelegate), DockOrder::OPEN_FIRST);
}

::UiInventorySkillWindow* UiUtil::SetDockSkillInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                        InventorySortHandler* handler,
                                                        InventoryClickDelegate clickDelegate) {
    MainUiController* root = Root();
    return DockInventory(root ? root->UiInventorySkillWindow() : nullptr, parent, pannel, handler,
                         std::move(clickDelegate), DockOrder::OPEN_FIRST);
}

::UiInventoryCostumeWindow* UiUtil::SetDockCostumeInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                            InventorySortHandler* handler,
                                                            InventoryClickDelegate clickDelegate) {
    MainUiController* root = Root();
    // The order differs from the equipment, bless scroll and skill docks, so keep it when copying
    // one routine from another.
    return DockInventory(root ? root->UiInventoryCostumeWindow() : nullptr, parent, pannel, handler,
                         std::move(clickDelegate), DockOrder::INITIALIZE_FIRST);
}

::UiInventoryUniteWindow* UiUtil::SetDockUniteInventory(UiBaseWindow* parent, UiDockPannel* pannel,
                                                        InventorySortHandler* handler,
                                                        InventoryClickDelegate clickDelegate) {
    MainUiController* root = Root();
    // The unite window shares the costume window's order. The bag popup docks through here without
    // a click delegate, so an empty std::function arrives.
    return DockInventory(root ? root->UiInventoryUniteWindow() : nullptr, parent, pannel, handler,
                         std::move(clickDelegate), DockOrder::INITIALIZE_FIRST);
}
