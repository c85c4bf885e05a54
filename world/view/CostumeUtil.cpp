// CostumeUtil: the base looks per job and gender, equipping and unequipping bag entries, the slot walks.
#include "world/view/CostumeUtil.h"

#include <string>

#include "data/enums/BagType.h"
#include "data/extensions/Extensions.h"
#include "data/tables/TableManager.h"
#include "records/NetBagData.h"
#include "world/view/CostumeLayerHandler.h"
#include "world/view/UiVisualCostumeCharacter.h"
#include "world/view/VisualCostumeComponent.h"

namespace {

using Slot = COSTUME_EQUIP_TYPE;
using Layer = COSTUME_LAYER_TYPE;

void WriteBase(CostumeLayerHandler& handler, GENDER_TYPE gender, JOB_TYPE job) {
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
    default: break;
    }
    const bool male = gender == GENDER_TYPE::MALE;
    handler.EquipCostume(Layer::BASE, Slot::HAIR, male ? "base_male" : "base_female");
    handler.EquipCostume(Layer::BASE, Slot::MAKEUP, male ? "base_male" : "base_female");
    handler.EquipCostume(Layer::BASE, Slot::CHEST, male ? "underwear_0" : "underwear_1");
}

template <class Visual, class Step>
void WalkSlots(Visual& visual, const CostumeLayerHandler& handler, Step step) {
    for (int32_t i = 0; i < static_cast<int32_t>(Slot::MAX); ++i) {
        const auto slot = static_cast<Slot>(i);
        const std::string& look = handler.GetCostume(slot);
        if (!look.empty()) step(visual, look, slot);
    }
}

} // namespace

void CostumeUtil::SetCostumeLayerHandler(CostumeLayerHandler& handler, std::span<NetBagData* const> entries,
                                         GENDER_TYPE gender, JOB_TYPE job) {
    WriteBase(handler, gender, job);
    for (const NetBagData* entry : entries)
        if (entry) Equip(handler, *entry);
}

void CostumeUtil::SetCostumeLayerHandler(CostumeLayerHandler& handler, std::span<const NetBagData> entries,
                                         GENDER_TYPE gender, JOB_TYPE job) {
    WriteBase(handler, gender, job);
    for (const NetBagData& entry : entries) Equip(handler, entry);
}

void CostumeUtil::Equip(CostumeLayerHandler& handler, const NetBagData& entry) {
    const TableManager& tables = TableManager::Instance();
    switch (Extensions::ToBAG_TYPE(entry.type)) {
    case BAG_TYPE::COSTUME: {
        const auto& row = tables.CostumeTableData()->FindData(entry.attr_idx);
        const Slot slot = Extensions::ToCOSTUME_EQUIP_TYPE(row.equip_type);
        if (slot != Slot::MAX) handler.EquipCostume(Layer::COSTUME, slot, row.costume_name);
        break;
    }
    case BAG_TYPE::EQUIPMENT: {
        const auto& row = tables.EquipmentTableData()->FindData(entry.attr_idx);
        const Slot slot = Extensions::ToCOSTUME_EQUIP_TYPE(row.equip_type);
        if (Extensions::ToEQUIP_CATEGORY_TYPE(row.equip_type) == EQUIP_CATEGORY_TYPE::WEAPON) {
            if (Extensions::ToWEAPON_EQUIP_TYPE(row.equip_type) == WEAPON_EQUIP_TYPE::TWO_HAND) {
                handler.UnequipCostume(Layer::BASE, Slot::ONE_HAND);
                handler.UnequipCostume(Layer::BASE, Slot::SUB_HAND);
            } else {
                handler.UnequipCostume(Layer::EQUIPMENT, Slot::TWO_HAND);
            }
        }
        if (slot != Slot::MAX) handler.EquipCostume(Layer::EQUIPMENT, slot, row.costume_name);
        break;
    }
    default: break;
    }
}

void CostumeUtil::Unequip(CostumeLayerHandler& handler, const NetBagData& entry) {
    const TableManager& tables = TableManager::Instance();
    switch (Extensions::ToBAG_TYPE(entry.type)) {
    case BAG_TYPE::COSTUME: {
        const Slot slot = Extensions::ToCOSTUME_EQUIP_TYPE(tables.CostumeTableData()->FindData(entry.attr_idx).equip_type);
        if (slot != Slot::MAX) handler.UnequipCostume(Layer::COSTUME, slot);
        break;
    }
    case BAG_TYPE::EQUIPMENT: {
        const Slot slot =
            Extensions::ToCOSTUME_EQUIP_TYPE(tables.EquipmentTableData()->FindData(entry.attr_idx).equip_type);
        if (slot != Slot::MAX) handler.UnequipCostume(Layer::EQUIPMENT, slot);
        break;
    }
    default: break;
    }
}

void CostumeUtil::Hide(CostumeLayerHandler& handler, COSTUME_EQUIP_TYPE slot, bool hide) {
    handler.SetHideCostume(slot, hide);
}

void CostumeUtil::ApplyVisualCostumeComponent(VisualCostumeComponent& component, const CostumeLayerHandler& handler) {
    WalkSlots(component, handler, [](VisualCostumeComponent& c, const std::string& look, Slot slot) {
        c.EquipCostume(look, slot);
    });
    component.GetCostumeLayerHandler().SetGender(handler.GenderType());
}

void CostumeUtil::ApplyAttachment(VisualCostumeComponent& component, const CostumeLayerHandler& handler) {
    WalkSlots(component, handler, [](VisualCostumeComponent& c, const std::string& look, Slot slot) {
        c.EquipAttachment(look, slot);
    });
}

void CostumeUtil::ApplyVisualCostume(UiVisualCostumeCharacter& character, const CostumeLayerHandler& handler) {
    WalkSlots(character, handler, [](UiVisualCostumeCharacter& u, const std::string& look, Slot slot) {
        u.EquipCostume(look, slot);
    });
}

void CostumeUtil::ApplyAttachment(UiVisualCostumeCharacter& character, const CostumeLayerHandler& handler) {
    WalkSlots(character, handler, [](UiVisualCostumeCharacter& u, const std::string& look, Slot slot) {
        u.EquipAttachment(look, slot);
    });
}
