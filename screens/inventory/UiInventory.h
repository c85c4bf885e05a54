// UiInventory<T>: the grid window every docked inventory derives from: its slot data, order, filter, tabs, taps.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "engine/base/Object.h"
#include "engine/ui/Signal.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/framework/UiBaseDockWindow.h"

class InventorySlotData;
class InventorySortHandler;
class UiBaseMenuTab;
class UiInventoryGridCellController;
class UiInventorySorter;
struct NetBagData;
struct NetSkillData;
namespace engine {
class Transform;
}

/// The single detail popup of class T on the main scene's fixed-size popup layer (the registry's window of that
/// name, made there on first use); T::Instance() where there is no main scene.
template <class T>
T* DetailPopup() {
    MainUiController* root = UiUtil::GetMainUiController();
    UiBaseWindow* window = root ? root->WindowByKey(WindowKey<T>()) : nullptr;
    T* popup = dynamic_cast<T*>(window);
    return popup ? popup : T::Instance();
}

/// Locks or unlocks a bag entry of the player's and sends its lock record at once (the record names the entry as
/// it was); false, with nothing sent, when it already was so.
bool SetBagEntryLock(NetBagData& entry, bool lock);

/// A host that shows the entries of the equip slots beside a docked inventory (the character tab's windows): the
/// inventory calls it for every slot it marks while it builds.
class IInventoryEquipSlotHost {
public:
    virtual ~IInventoryEquipSlotHost() = default;
    /// One equip slot's entry (null for an empty slot) and its EQUIP_SLOT_TYPE.
    virtual void SetCharacterEquipmentSlot(const NetBagData* entry, int equipSlot) = 0;
};

/// A host that shows the active skill slots beside the docked skill inventory (the character tab's skill window).
class IInventorySkillSlotHost {
public:
    virtual ~IInventorySkillSlotHost() = default;
    /// One filled active skill slot, by its SKILL_SLOT_TYPE index.
    virtual void SetCharacterSkillSlot(const NetSkillData* skill, int slotIndex) = 0;
};

/// The part of every inventory kind that does not depend on what its selection list holds. A single window per
/// kind, reused by every host in turn; the slot data it builds come from the object pool and go back to it when
/// the list is rebuilt or the window detaches. Main thread only.
class UiInventoryBase : public UiBaseDockWindow {
public:
    /// A host's tap handler; receives the tapped slot, which lives until the next rebuild.
    using OnClickInvneoryDelegate = std::function<void(InventorySlotData*)>;

    /// Stores the host's handler and hands it to the grade filter panel when the template has one.
    void SetSortHandler(InventorySortHandler* handler);
    /// Adds a host tap handler; returns its id for SetRemoveClickDelegate.
    int SetAddClickDelegate(OnClickInvneoryDelegate ev);
    void SetRemoveClickDelegate(int id);
    bool HasClickDelegate() const { return !_onClickSlotDelegate.Empty(); }

    /// Host docking: base, then this inventory's Quit is registered on the host, so closing the host closes it.
    void SetParent(UiBaseWindow* host) override;
    /// Base detach, then the grid, the selection and every host tap handler are dropped.
    void OnDetach() override;

    /// Empties the slot data and the grid; kinds call it first, then build.
    virtual void InitializeInventory();
    /// Scroll back to the top and highlight tab `index`; kinds store their category and rebuild.
    virtual void SetInventoryTab(int index);
    /// False only for a filtered slot while the handler is in FILTERED mode.
    virtual bool IsDisplay(const InventorySlotData& slot) const;
    /// Sorts the slot data with the handler and puts the displayed ones on the grid, padded with empty cells.
    void CreateInventorySlot();
    /// The tap handler (the grid's click event).
    void OnClickInvneorySlot(InventorySlotData* slotData);
    /// The tab strip's handler.
    void OnClickInventoryCategoryTab(int index) { SetInventoryTab(index); }

    /// The slot whose stack holds an entry of the same serial code and content as `data`, or null.
    InventorySlotData* FindInventorySlot(const NetBagData& data) const;
    /// The first free, mixable, unlocked, unselected, unequipped slot of `grade` in the last built order, or null.
    InventorySlotData* FindMixableGradeData(int grade) const;
    /// As FindMixableGradeData without the mixable and lock tests.
    InventorySlotData* FindGradeData(int grade) const;
    /// The grid slot object showing skill `tableId`, or null when it is not on the grid or scrolled out of view.
    engine::Transform* FindSkillSlot(int tableId) const;
    /// Empties the selection, clears every slot's selected mark and reloads the grid where it was.
    void ResetSelecetedSlot();
    /// Clears the grid and reloads it empty at the top.
    void ClearData();

    const std::vector<InventorySlotData*>& SlotDatas() const { return _inventorySlotDatas; }
    UiInventoryGridCellController* Grid() const { return _uiInventoryController.Get(); }
    UiInventorySorter* Sorter() const { return _inventorySorter.Get(); }
    UiBaseMenuTab* CategoryTab() const { return _tabInventoryCatogory.Get(); }
    InventorySortHandler* SortHandler() const { return _sortHandler; }

protected:
    void OnCreate() override;
    /// Hidden: every timed routine of the window stops.
    void OnDisplay(bool isActive) override;
    void OnDestroy() override;

    /// Empties the kind's selection list.
    virtual void ClearSelection() = 0;
    /// Clears the grid and gives every slot data back to the pool.
    void ReleaseSlotDatas();
    /// A fresh slot data of kind S from the pool, tracked until the next release.
    template <class S> S* TakeSlotData();
    /// Appends a slot data built by TakeSlotData.
    void AppendSlotData(InventorySlotData* slot) { _inventorySlotDatas.push_back(slot); }
    /// Takes a slot data off the list; it goes back to the pool at the next release.
    void RemoveSlotData(InventorySlotData* slot);
    /// Points the grid's tap event at OnClickInvneorySlot.
    void BindGridClick();
    /// The host as an equip slot host, or null.
    IInventoryEquipSlotHost* EquipSlotHost() const;

    engine::Ref<UiBaseMenuTab> _tabInventoryCatogory;
    engine::Ref<UiInventoryGridCellController> _uiInventoryController;
    engine::Ref<UiInventorySorter> _inventorySorter;
    std::vector<InventorySlotData*> _inventorySlotDatas;
    engine::Signal<InventorySlotData*> _onClickSlotDelegate;
    InventorySortHandler* _sortHandler = nullptr;

private:
    /// The default use of a slot when no host listens: its detail popup.
    void UseInventorySlot(InventorySlotData& slot);
    void InvokeHost(InventorySlotData* slot);
    InventorySlotData* FindFree(int grade, bool mixableOnly) const;

    /// Every slot data taken since the last release, displayed, removed or not.
    std::vector<InventorySlotData*> _taken;
    /// Counts the releases, so a late answer can tell whether its slot still stands.
    uint64_t _buildCount = 0;
};

/// T is what the selection list holds: bag entries (by identity) or skill values.
template <class T>
class UiInventory : public UiInventoryBase {
public:
    /// Bag entries are selected by identity, other values by value.
    using SelectEntry = std::conditional_t<std::is_class_v<T> && std::is_same_v<T, NetBagData>, const T*, T>;

    const std::vector<SelectEntry>& SelectSlotDatas() const { return _selectSlotDatas; }

protected:
    void ClearSelection() override { _selectSlotDatas.clear(); }

    std::vector<SelectEntry> _selectSlotDatas;
};

template <class S>
S* UiInventoryBase::TakeSlotData() {
    S* slot = InstancePoolManager::Instance().AddInstance<S>();
    slot->Reuse();
    _taken.push_back(slot);
    return slot;
}
