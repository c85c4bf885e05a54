// The five inventory kinds hosts dock: equipment, costume, skill, bless scroll and united inventories.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/enums/CostumeType.h"
#include "data/enums/EquipType.h"
#include "data/enums/UniteCategoryType.h"
#include "player/store/PlayerTypes.h"
#include "records/NetBagData.h"
#include "screens/inventory/UiInventory.h"

struct NetSkillData;

/// The equipment bag. Each docking resets the category to ALL.
class UiInventoryEquipmentWindow : public UiInventory<NetBagData> {
public:
    void InitializeInventory() override;
    void SetInventoryTab(int index) override;
    bool IsDisplay(const InventorySlotData& slot) const override;
    void Refresh() override;
    /// Moves the tapped stack's first entry into a selected slot of its own; the host refreshes after.
    void AddSelectSlot(InventorySlotData* slotData);
    /// Drops the entry's slot and its selection; the host refreshes after.
    void RemoveSelectSlot(const NetBagData* slotData);

    EQUIP_CATEGORY_TYPE CurrentCategory() const { return _currentEquipCatetory; }

private:
    void CreateInventorySlotData(const BagList& list);
    void AddEquipmentEntry(const NetBagData& entry);
    void MarkEquipped();

    std::vector<const NetBagData*> _equipedEquipments;
    EQUIP_CATEGORY_TYPE _currentEquipCatetory = EQUIP_CATEGORY_TYPE::ALL;
};

/// The costume bag; takes the player's costume list once per docking.
class UiInventoryCostumeWindow : public UiInventory<NetBagData> {
public:
    void SetParent(UiBaseWindow* host) override;
    void InitializeInventory() override;
    void SetInventoryTab(int index) override;
    bool IsDisplay(const InventorySlotData& slot) const override;
    void Refresh() override;
    void Quit() override;
    void AddSelectSlot(InventorySlotData* slotData);
    void RemoveSelectSlot(const NetBagData* data);
    /// Empties the selection without rebuilding.
    void ClearSelectSlot() { _selectSlotDatas.clear(); }
    /// The filter panel's change: Refresh.
    void OnChangeFilter() { Refresh(); }

    COSTUME_CATEGORY_TYPE CurrentCategory() const { return _currentEquipCatetory; }

private:
    void CreateInventorySlotData();
    void AddCostumeEntry(const NetBagData& entry);
    void MarkEquipped();
    bool IsSelectedEntry(const NetBagData& entry) const;

    std::vector<const NetBagData*> _equipedEquipments;
    COSTUME_CATEGORY_TYPE _currentEquipCatetory = COSTUME_CATEGORY_TYPE::ALL;
    /// The player's costume list as it was at the first build of this docking.
    const BagList* _costumeData = nullptr;
    bool _isInitBag = false;
};

/// One skill of the job's list: its table id and its weapon group (the row's job grade).
struct InventorySkillData {
    int32_t SkillIdx = 0;
    int32_t JobGrade = 0;
    bool operator==(const InventorySkillData&) const = default;
};

/// Every skill of the player's job, learned or not.
class UiInventorySkillWindow : public UiInventory<InventorySkillData> {
public:
    using InventorySkillData = ::InventorySkillData;

    void SetParent(UiBaseWindow* host) override;
    void InitializeInventory() override;
    void SetInventoryTab(int index) override;
    bool IsDisplay(const InventorySlotData& slot) const override;
    void Refresh() override;
    void RefreshWindow() override;

    int CurrentJobCategory() const { return _currentJobCategory; }

private:
    void CollectSkills();
    void ReadSkillState();
    void CreateInventorySlotData();

    std::map<int32_t, const NetSkillData*> _activeSKillMappingIndex;
    std::map<int32_t, const NetSkillData*> _learnedSKillMappingIndex;
    std::vector<InventorySkillData> _skillData;
    int _currentJobCategory = 0;
};

/// Equipment on one tab, bless scrolls on the other.
class UiInventoryBlessScrollWindow : public UiInventory<NetBagData> {
public:
    enum class TAB_TYPE : int32_t { EQUIPMENT = 0, BLESS = 1 };

    void SetParent(UiBaseWindow* host) override;
    void InitializeInventory() override;
    void SetInventoryTab(int index) override;
    bool IsDisplay(const InventorySlotData& slot) const override;
    void Refresh() override { InitializeInventory(); }
    void Quit() override;
    void AddSelectSlot(const NetBagData* slotData);
    void AddSelectSlot(InventorySlotData* slotData);
    void RemoveSelectSlot(const NetBagData* slotData);
    void SetEquipmentTab() { SetInventoryTab(0); }
    void SetBlessScrollTab() { SetInventoryTab(1); }

    TAB_TYPE CurrentTab() const { return _currentEquipCatetory; }

private:
    void AddEntry(const NetBagData& entry);

    std::vector<const NetBagData*> _equipedEquipments;
    TAB_TYPE _currentEquipCatetory = TAB_TYPE::EQUIPMENT;
    std::vector<const NetBagData*> _bagData;
};

/// Costumes, equipment and items together.
class UiInventoryUniteWindow : public UiInventory<NetBagData> {
public:
    void SetParent(UiBaseWindow* host) override;
    void InitializeInventory() override;
    void SetInventoryTab(int index) override;
    bool IsDisplay(const InventorySlotData& slot) const override;
    void Refresh() override { InitializeInventory(); }
    void Quit() override;

    UNITE_CATEGORY_TYPE CurrentCategory() const { return _currentEquipCatetory; }

private:
    void AddEntry(const NetBagData& entry);

    std::vector<const NetBagData*> _equipedEquipments;
    UNITE_CATEGORY_TYPE _currentEquipCatetory = UNITE_CATEGORY_TYPE::ALL;
    std::vector<const NetBagData*> _bagData;
};
