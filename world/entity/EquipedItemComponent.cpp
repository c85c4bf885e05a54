// EquipedItemComponent: rows of the bag entries a character wears.
#include "world/entity/EquipedItemComponent.h"

#include "data/enums/BagType.h"
#include "data/extensions/Extensions.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"
#include "records/NetBagData.h"

// Sorts a character's bag entries into worn costumes and equipment by looking up each entry's
// table row, and takes the weapon class from the equipment rows. The lists keep pointers to the
// rows, not to the bag entries. EquipDatas only appends, so the lists must be emptied by OnRemove
// or Reuse before a new set is given.
void EquipedItemComponent::EquipDatas(std::span<NetBagData* const> equipDatas) {
    const TableManager& tables = TableManager::Instance();
    for (const NetBagData* entry : equipDatas) {
        if (!entry) continue;
        // The bag kind arrives from the server as a number; only the two kinds worn are read.
        if (entry->type == static_cast<int32_t>(BAG_TYPE::COSTUME)) {
            Costumes.push_back({&tables.CostumeTableData()->FindData(entry->attr_idx), {}});
        } else if (entry->type == static_cast<int32_t>(BAG_TYPE::EQUIPMENT)) {
            const auto& row = tables.EquipmentTableData()->FindData(entry->attr_idx);
            Equipments.push_back({&row, {}});
            // Armour and other rows leave the class as it was, so a character without a weapon
            // stays at the value OnAdd set.
            if (Extensions::ToEQUIP_CATEGORY_TYPE(row.equip_type) == EQUIP_CATEGORY_TYPE::WEAPON)
                WeaponEquipType = Extensions::ToWEAPON_EQUIP_TYPE(row.equip_type);
        }
    }
}

// OnRemove must run too, since OnAdd resets only the weapon class.
void EquipedItemComponent::Reuse() {
    EntityComponentOf::Reuse();
    OnRemove();
    OnAdd();
}

void EquipedItemComponent::OnAdd() { WeaponEquipType = WEAPON_EQUIP_TYPE::ONE_HAND; }

void EquipedItemComponent::OnRemove() {
    Equipments.clear();
    Costumes.clear();
}
