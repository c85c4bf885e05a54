// InventorySlotData kinds: filling from bag entries, stacking rules and reuse.
#include "player/inventory/InventorySlotData.h"

#include "records/NetBagData.h"

// Fills pooled slots from bag entries and decides which further entries may stack in them.
// SetNetBagData copies the first entry's values and records its address, Equals tests another
// entry against those values, and the Add methods record an address without touching them. Filling
// appends to the list, so a slot has to go through Reuse first or it would still hold its former
// entries. The slots keep only pointers, so the entries must outlive their use here.
void InventorySlotData::Reuse() {
    BaseSlotData::Reuse();
    Idx = 0;
    Level = 0;
    Grade = 0;
}

EquipmentInventorySlotData& EquipmentInventorySlotData::SetNetBagData(const NetBagData& entry) {
    Idx = entry.attr_idx;
    Level = entry.level;
    Tradeable = entry.tradeable;
    IsLock = entry.locked == 1;
    IsEnchanted = HasEnchantOption(entry);
    EquipmentDatas.push_back(&entry);
    return *this;
}

bool EquipmentInventorySlotData::HasEnchantOption(const NetBagData& entry) {
    return entry.option_idx_0 != 0 || entry.option_idx_1 != 0 || entry.option_idx_2 != 0 || entry.option_idx_3 != 0;
}

EquipmentInventorySlotData& EquipmentInventorySlotData::AddEquipment(const NetBagData& entry) {
    EquipmentDatas.push_back(&entry);
    return *this;
}

// Enchant, lock and trade values are left alone because SetNetBagData overwrites them; the
// equipped and mixable marks, category and mastery level stay until their setters run.
void EquipmentInventorySlotData::Reuse() {
    InventorySlotData::Reuse();
    EquipmentDatas.clear();
    EquipType = EQUIP_TYPE::MAX;
}

// The two Level tests together require level 0 on both sides. Options are checked on both sides as
// well: IsEnchanted holds the result for the first entry, and the candidate is examined here.
bool EquipmentInventorySlotData::Equals(const NetBagData& entry) const {
    return !IsSelected && !IsEquiped && Idx == entry.attr_idx && Level == 0 && Level == entry.level && !IsEnchanted &&
           !IsLock && !HasEnchantOption(entry);
}

CostumeInventorySlotData& CostumeInventorySlotData::SetNetBagData(const NetBagData& entry) {
    Idx = entry.attr_idx;
    Level = entry.level;
    Tradeable = entry.tradeable;
    IsLock = entry.locked == 1;
    CostumeDatas.push_back(&entry);
    return *this;
}

CostumeInventorySlotData& CostumeInventorySlotData::AddEquipment(const NetBagData& entry) {
    CostumeDatas.push_back(&entry);
    return *this;
}

void CostumeInventorySlotData::Reuse() {
    InventorySlotData::Reuse();
    CostumeDatas.clear();
}

void CostumeInventorySlotData::ClearData() {
    BaseSlotData::Reuse();
    Reuse();
}

// Tradeable has to match because AddEquipment leaves the slot's value as the first entry set it.
bool CostumeInventorySlotData::Equals(const NetBagData& entry) const {
    return !IsSelected && !IsEquip && Idx == entry.attr_idx && Level == 0 && Level == entry.level &&
           Tradeable == entry.tradeable && !IsLock;
}

ItemInventorySlotData& ItemInventorySlotData::SetNetBagData(const NetBagData& entry) {
    Idx = entry.attr_idx;
    Level = entry.level;
    ItemDatas.push_back(&entry);
    return *this;
}

ItemInventorySlotData& ItemInventorySlotData::AddItem(const NetBagData& entry) {
    ItemDatas.push_back(&entry);
    return *this;
}

void ItemInventorySlotData::Reuse() {
    InventorySlotData::Reuse();
    ItemType = ITEM_TYPE::MAX;
    ItemDatas.clear();
}

// Counts pieces, not entries: amounts of 30 and 12 give 42.
int ItemInventorySlotData::GetCount() const {
    int64_t sum = 0;
    for (const NetBagData* entry : ItemDatas) sum += entry->amount;
    // Amounts come from the server; a count beyond int is shown as the largest int rather than wrapping.
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum));
}

bool ItemInventorySlotData::Equals(const NetBagData& entry) const { return Idx == entry.attr_idx; }
