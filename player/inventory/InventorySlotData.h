// InventorySlotData and its four kinds: the view model of one inventory list cell and the entries it stands for.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pool/PoolInstance.h"
#include "data/enums/BagType.h"
#include "data/enums/CostumeType.h"
#include "data/enums/EquipType.h"

struct NetBagData;
struct NetSkillData;

/// The kinds of slot.
enum class INVENTORY_SLOT_TYPE : int32_t { ITEM = 0, EQUIPMENT = 1, SKILL = 2, COSTUME = 3, PET = 4, MAX = 5 };

namespace Extensions {
/// The value as an INVENTORY_SLOT_TYPE, unchanged also when it names no kind.
constexpr INVENTORY_SLOT_TYPE ToInventorySlotType(int32_t value) { return static_cast<INVENTORY_SLOT_TYPE>(value); }
} // namespace Extensions

/// Base of list cell data: the selection mark. Pooled; the list's cell controller hands slots out unreset.
class BaseSlotData : public ReusePoolInstance {
public:
    bool IsSelected = false;
    /// Returns the slot to its reused state before it goes back to the pool.
    virtual void ClearData() { Reuse(); }
    void Reuse() override { IsSelected = false; }
    BaseSlotData& SetSelect(bool isSelected) {
        IsSelected = isSelected;
        return *this;
    }
};

/// May entries of T join this slot; what it stands for.
template <class T> class ICollectableSlot {
public:
    virtual ~ICollectableSlot() = default;
    virtual const std::vector<const T*>& GetData() const = 0;
    virtual int GetCount() const = 0;
    virtual bool Equals(const T& entry) const = 0;
};
class IEquipableSlot {
public:
    virtual ~IEquipableSlot() = default;
    virtual bool IsEquipSlot() const = 0;
};
class IMixableSlot {
public:
    virtual ~IMixableSlot() = default;
    virtual bool IsMixableSlot() const = 0;
};
class IEnchnatableSlot {
public:
    virtual ~IEnchnatableSlot() = default;
    virtual bool IsEnchantedSlot() const = 0;
};
class ILockableSlot {
public:
    virtual ~ILockableSlot() = default;
    virtual bool IsLockedSlot() const = 0;
};
class ITradableSlot {
public:
    virtual ~ITradableSlot() = default;
    virtual bool IsTradable() const = 0;
};

/// A slot's entries belong to the player data store and are never changed through the slot.
class InventorySlotData : public BaseSlotData {
public:
    explicit InventorySlotData(INVENTORY_SLOT_TYPE slotType) : SlotType(slotType) {}

    bool IsFiltered = false;
    bool IsNew = false;
    int Idx = 0;
    int Level = 0;
    int Grade = 0;
    const INVENTORY_SLOT_TYPE SlotType;

    InventorySlotData& SetGrade(int grade) { Grade = grade; return *this; }
    InventorySlotData& SetLevel(int level) { Level = level; return *this; }
    InventorySlotData& SetIdx(int idx) { Idx = idx; return *this; }
    InventorySlotData& SetFitlered(bool isFiltered) { IsFiltered = isFiltered; return *this; }
    InventorySlotData& SetNewMark(bool isNew) { IsNew = isNew; return *this; }

    /// Clears the selection, Idx, Level and Grade; the filter and new marks stay until set again.
    void Reuse() override;
    virtual int GetCategory() const { return static_cast<int>(SlotType); }
};

class EquipmentInventorySlotData final : public InventorySlotData,
                                         public ICollectableSlot<NetBagData>,
                                         public IEquipableSlot,
                                         public IMixableSlot,
                                         public IEnchnatableSlot,
                                         public ILockableSlot,
                                         public ITradableSlot {
public:
    EquipmentInventorySlotData() : InventorySlotData(INVENTORY_SLOT_TYPE::EQUIPMENT) {}

    EQUIP_CATEGORY_TYPE EquipCategoryType = EQUIP_CATEGORY_TYPE::MAX;
    EQUIP_TYPE EquipType = EQUIP_TYPE::MAX;
    int Tradeable = 0;
    bool IsEnchanted = false;
    bool IsEquiped = false;
    bool IsMixable = false;
    bool IsLock = false;
    int MasteryLevel = 0;
    std::vector<const NetBagData*> EquipmentDatas;

    EquipmentInventorySlotData& SetNetBagData(const NetBagData& entry);
    static bool HasEnchantOption(const NetBagData& entry);
    EquipmentInventorySlotData& AddEquipment(const NetBagData& entry);
    EquipmentInventorySlotData& SetCategoryType(EQUIP_CATEGORY_TYPE type) { EquipCategoryType = type; return *this; }
    EquipmentInventorySlotData& SetEquiped(bool value) { IsEquiped = value; return *this; }
    EquipmentInventorySlotData& SetMixable(bool value) { IsMixable = value; return *this; }
    EquipmentInventorySlotData& SetMasteryLevel(int level) { MasteryLevel = level; return *this; }
    EquipmentInventorySlotData& SetEquipType(EQUIP_TYPE type) { EquipType = type; return *this; }
    int Count() const { return static_cast<int>(EquipmentDatas.size()); }

    void Reuse() override;
    int GetCategory() const override { return static_cast<int>(EquipCategoryType); }
    const std::vector<const NetBagData*>& GetData() const override { return EquipmentDatas; }
    int GetCount() const override { return Count(); }
    /// Only plain level-0 pieces without options stack, and never into a selected, equipped, enchanted or
    /// locked slot.
    bool Equals(const NetBagData& entry) const override;
    bool IsEquipSlot() const override { return IsEquiped; }
    bool IsMixableSlot() const override { return IsMixable; }
    bool IsEnchantedSlot() const override { return IsEnchanted; }
    bool IsLockedSlot() const override { return IsLock; }
    bool IsTradable() const override { return Tradeable > 0; }
};

class CostumeInventorySlotData final : public InventorySlotData,
                                       public ICollectableSlot<NetBagData>,
                                       public IEquipableSlot,
                                       public IMixableSlot,
                                       public ITradableSlot {
public:
    CostumeInventorySlotData() : InventorySlotData(INVENTORY_SLOT_TYPE::COSTUME) {}

    COSTUME_CATEGORY_TYPE EquipCategoryType = COSTUME_CATEGORY_TYPE::MAX;
    int Tradeable = 0;
    bool IsEquip = false;
    bool IsLock = false;
    std::vector<const NetBagData*> CostumeDatas;
    bool IsMixable = false;

    CostumeInventorySlotData& SetNetBagData(const NetBagData& entry);
    CostumeInventorySlotData& AddEquipment(const NetBagData& entry);
    CostumeInventorySlotData& SetCategoryType(COSTUME_CATEGORY_TYPE type) { EquipCategoryType = type; return *this; }
    CostumeInventorySlotData& SetEquiped(bool value) { IsEquip = value; return *this; }
    CostumeInventorySlotData& SetMixable(bool value) { IsMixable = value; return *this; }

    void Reuse() override;
    void ClearData() override;
    int GetCategory() const override { return static_cast<int>(EquipCategoryType); }
    const std::vector<const NetBagData*>& GetData() const override { return CostumeDatas; }
    int GetCount() const override { return static_cast<int>(CostumeDatas.size()); }
    /// Level-0 costumes of equal tradeability stack; never into a selected, equipped or locked slot.
    bool Equals(const NetBagData& entry) const override;
    bool IsEquipSlot() const override { return IsEquip; }
    /// Not the ILockableSlot interface: the lock filter does not look at costumes.
    bool IsLockedSlot() const { return IsLock; }
    bool IsMixableSlot() const override { return IsMixable; }
    bool IsTradable() const override { return Tradeable > 0; }
};

class ItemInventorySlotData final : public InventorySlotData, public ICollectableSlot<NetBagData>, public ITradableSlot {
public:
    ItemInventorySlotData() : InventorySlotData(INVENTORY_SLOT_TYPE::ITEM) {}

    ITEM_TYPE ItemType = ITEM_TYPE::MAX;
    std::vector<const NetBagData*> ItemDatas;
    bool Tradable = false;

    ItemInventorySlotData& SetNetBagData(const NetBagData& entry);
    ItemInventorySlotData& AddItem(const NetBagData& entry);
    ItemInventorySlotData& SetItemType(ITEM_TYPE type) { ItemType = type; return *this; }
    ItemInventorySlotData& SetTradable(bool value) { Tradable = value; return *this; }

    void Reuse() override;
    const std::vector<const NetBagData*>& GetData() const override { return ItemDatas; }
    /// The stacks' amounts summed.
    int GetCount() const override;
    /// Any entry of the same table id joins.
    bool Equals(const NetBagData& entry) const override;
    bool IsTradable() const override { return Tradable; }
};

class SkillInventorySlotData final : public InventorySlotData, public IEquipableSlot {
public:
    SkillInventorySlotData() : InventorySlotData(INVENTORY_SLOT_TYPE::SKILL) {}

    bool IsAcquired = false;
    int RequireLevel = 0;
    int JobGrade = 0;
    bool IsEquiped = false;
    /// Null while the skill is not learned.
    const NetSkillData* SkillData = nullptr;

    SkillInventorySlotData& SetSkillData(const NetSkillData* data) { SkillData = data; return *this; }
    SkillInventorySlotData& SetJobGrade(int grade) { JobGrade = grade; return *this; }
    SkillInventorySlotData& SetAcquired(bool value) { IsAcquired = value; return *this; }
    SkillInventorySlotData& SetEquiped(bool value) { IsEquiped = value; return *this; }
    SkillInventorySlotData& SetRequireLevel(int level) { RequireLevel = level; return *this; }

    bool IsEquipSlot() const override { return IsEquiped; }
};
