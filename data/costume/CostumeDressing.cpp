// CostumeDressing: the base looks per job and gender, and equipping and unequipping costume and equipment rows.
#include "data/costume/CostumeDressing.h"

#include "data/costume/CostumeLayerHandler.h"
#include "data/enums/BagType.h"
#include "data/extensions/Extensions.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"

namespace {
using Slot = COSTUME_EQUIP_TYPE;
using Layer = COSTUME_LAYER_TYPE;
} // namespace

// Fills the BASE layer with a default look for the body, hands, hair, makeup and chest. Equip and
// Unequip then work on the COSTUME and EQUIPMENT layers, using table rows. The hand looks set here
// are the ones Equip takes off for a two-hand weapon, and calling this again with the same job
// sets them again.
void CostumeDressing::SetBaseLooks(CostumeLayerHandler& handler, GENDER_TYPE gender, JOB_TYPE job) {
    handler.SetGender(gender);
    handler.EquipCostume(Layer::BASE, Slot::BODY, "base");
    switch (job) {
    case JOB_TYPE::FIGHTER:
        handler.EquipCostume(Layer::BASE, Slot::ONE_HAND, "w_1hd_0");
        handler.EquipCostume(Layer::BASE, Slot::SUB_HAND, "shield_0");
        break;
    case JOB_TYPE::HUNTER:
        handler.EquipCostume(Layer::BASE, Slot::ONE_HAND, "h_1hd_0");
        handler.EquipCostume(Layer::BASE, Slot::SUB_HAND, "quiver_0");
        break;
    case JOB_TYPE::MAGE:
        handler.EquipCostume(Layer::BASE, Slot::ONE_HAND, "m_1hd_0");
        handler.EquipCostume(Layer::BASE, Slot::SUB_HAND, "orb_0");
        break;
    // Any other job gets no hand looks but still receives the gender looks below.
    default: break;
    }
    // Every gender value other than MALE takes the female looks.
    const bool male = gender == GENDER_TYPE::MALE;
    handler.EquipCostume(Layer::BASE, Slot::HAIR, male ? "base_male" : "base_female");
    handler.EquipCostume(Layer::BASE, Slot::MAKEUP, male ? "base_male" : "base_female");
    handler.EquipCostume(Layer::BASE, Slot::CHEST, male ? "underwear_0" : "underwear_1");
}

// The bag type picks the table in which tableId is looked up, so the same id can mean different
// items. Bag types other than COSTUME and EQUIPMENT change nothing.
void CostumeDressing::Equip(CostumeLayerHandler& handler, int32_t bagType, int32_t tableId) {
    const TableManager& tables = TableManager::Instance();
    switch (Extensions::ToBAG_TYPE(bagType)) {
    case BAG_TYPE::COSTUME: {
        const auto& row = tables.CostumeTableData()->FindData(tableId);
        const Slot slot = Extensions::ToCOSTUME_EQUIP_TYPE(row.equip_type);
        // MAX stands for an equip type with no slot, so such a row is skipped.
        if (slot != Slot::MAX) handler.EquipCostume(Layer::COSTUME, slot, row.costume_name);
        break;
    }
    case BAG_TYPE::EQUIPMENT: {
        const auto& row = tables.EquipmentTableData()->FindData(tableId);
        const Slot slot = Extensions::ToCOSTUME_EQUIP_TYPE(row.equip_type);
        // The one equip_type column is read three ways: as a slot, as a category and as a weapon
        // kind. Only weapons need hand slots cleared; other equipment goes straight to its own
        // slot.
        if (Extensions::ToEQUIP_CATEGORY_TYPE(row.equip_type) == EQUIP_CATEGORY_TYPE::WEAPON) {
            if (Extensions::ToWEAPON_EQUIP_TYPE(row.equip_type) == WEAPON_EQUIP_TYPE::TWO_HAND) {
                // A two-hand weapon takes the place of both default hand looks, so they come off
                // the BASE layer before it goes on.
                handler.UnequipCostume(Layer::BASE, Slot::ONE_HAND);
                handler.UnequipCostume(Layer::BASE, Slot::SUB_HAND);
            } else {
                // Any other weapon kind cannot be shown together with a two-hand one, so that slot
                // is emptied first.
                handler.UnequipCostume(Layer::EQUIPMENT, Slot::TWO_HAND);
            }
        }
        if (slot != Slot::MAX) handler.EquipCostume(Layer::EQUIPMENT, slot, row.costume_name);
        break;
    }
    default: break;
    }
}

// Reads the row only to find its slot, then clears that slot in the layer matching the bag type.
// The look itself is not compared, so the caller must pass an item that is really worn there.
void CostumeDressing::Unequip(CostumeLayerHandler& handler, int32_t bagType, int32_t tableId) {
    const TableManager& tables = TableManager::Instance();
    switch (Extensions::ToBAG_TYPE(bagType)) {
    case BAG_TYPE::COSTUME: {
        const Slot slot = Extensions::ToCOSTUME_EQUIP_TYPE(tables.CostumeTableData()->FindData(tableId).equip_type);
        if (slot != Slot::MAX) handler.UnequipCostume(Layer::COSTUME, slot);
        break;
    }
    case BAG_TYPE::EQUIPMENT: {
        const Slot slot = Extensions::ToCOSTUME_EQUIP_TYPE(tables.EquipmentTableData()->FindData(tableId).equip_type);
        if (slot != Slot::MAX) handler.UnequipCostume(Layer::EQUIPMENT, slot);
        break;
    }
    default: break;
    }
}
