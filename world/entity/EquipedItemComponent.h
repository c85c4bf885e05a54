// EquipedItemComponent: the equipment and costumes a player character wears, and its weapon class.
#pragma once

#include <span>
#include <vector>

#include "data/enums/EquipType.h"
#include "world/ecs/EntityComponent.h"

struct BlessOptionTable_BlessOptionData;
struct CostumeTable_CostumeData;
struct EquipmentTable_EquipmentData;
struct NetBagData;

/// One worn equipment row (its bless options are not kept here: always empty).
struct EquipmentInfo {
    const EquipmentTable_EquipmentData* EquipmentData = nullptr;
    std::vector<const BlessOptionTable_BlessOptionData*> BlessOptionDatas;
};

/// One worn costume row.
struct CostumeInfo {
    const CostumeTable_CostumeData* CostumeData = nullptr;
    std::vector<const BlessOptionTable_BlessOptionData*> BlessOptionDatas;
};

/// Rows point into the table registry, read-only for the run.
class EquipedItemComponent : public EntityComponentOf<EntityComponentIds::EquipedItem> {
public:
    std::vector<EquipmentInfo> Equipments;
    std::vector<CostumeInfo> Costumes;
    /// Selects the attack skill and the animation set; the last weapon given decides.
    WEAPON_EQUIP_TYPE WeaponEquipType = WEAPON_EQUIP_TYPE::ONE_HAND;

    /// Appends the rows of the equipment and costume entries, in order; other bag kinds and null entries
    /// are skipped. A table id missing from its table throws TableKeyNotFound (the entries before it stay).
    void EquipDatas(std::span<NetBagData* const> equipDatas);

    /// Weapon class ONE_HAND (lists as they are; each entity fills them once).
    void OnAdd() override;
    /// Empties both lists.
    void OnRemove() override;
    /// Empty lists (their capacity kept), ONE_HAND.
    void Reuse() override;
};
