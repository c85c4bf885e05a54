// InventoryUtil: the filter checks in order, the explicit sort key, and the bag-entry lookups.
#include "player/inventory/InventoryUtil.h"

#include <algorithm>
#include <string>

#include "core/util/EnumNames.h"
#include "data/extensions/Extensions.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "records/NetBagData.h"
#include "player/store/PlayerStore.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/MixPairData.h"

namespace {

/// An item whose row is missing sorts after every known item type.
constexpr int32_t kUnknownItemOrder = 5;

int32_t ItemOrder(const InventorySlotData& slot) {
    const auto* row = TableUtil::FindItemTableData(slot.Idx);
    return row ? Extensions::ToSortOrder(row->item_type) : kUnknownItemOrder;
}

// Slots that are not equipment get 0, so they tie on this field and the later ones decide. The
// type test must come before the cast: it is a static_cast with no runtime check, and reads
// EquipType on the strength of SlotType alone.
int32_t EquipOrder(const InventorySlotData& slot) {
    if (slot.SlotType != INVENTORY_SLOT_TYPE::EQUIPMENT) return 0;
    const auto& equipment = static_cast<const EquipmentInventorySlotData&>(slot);
    return Extensions::ToSortOrder(
        Extensions::ToCHARACTER_EQUIP_SLOT_TYPE(Extensions::ToEQUIP_SLOT_TYPE(equipment.EquipType)));
}

bool TwoHanded() { return PlayerStore::Current().WeaponType == WEAPON_EQUIP_TYPE::TWO_HAND; }

} // namespace

INVENTORY_FILTER_FLAG InventoryUtil::ToInventoryFilterFlag(int grade) {
    // Grades 1 to 6 take bits 0 to 5, so grade 3 gives 1 << 2 = 4, GRADE_3. The range check keeps
    // the shift count from going negative and the result inside the grade bits: grade 7 would give
    // 64, which is MIXABLE.
    if (grade < 1 || grade > 6) return INVENTORY_FILTER_FLAG::NONE;
    return static_cast<INVENTORY_FILTER_FLAG>(1 << (grade - 1));
}

INVENTORY_GRADE_FILTER InventoryUtil::ToInventoryGradeFlag(int grade) {
    // The grade bits match those of the filter flags, but the two results go to different handler
    // fields. Grade 7 would give 64, a bit outside All (63).
    if (grade < 1 || grade > 6) return INVENTORY_GRADE_FILTER::NONE;
    return static_cast<INVENTORY_GRADE_FILTER>(1 << (grade - 1));
}

bool InventoryUtil::IsGradeFiltered(const InventorySortHandler& handler, int grade) {
    return !handler.IsNoneFilter() && handler.IsFlagGradeFilter(grade);
}

bool InventoryUtil::IsFiltered(const InventorySortHandler& handler, const InventorySlotData& slot) {
    using F = INVENTORY_FILTER_FLAG;
    // This exit comes before every other check, so the hidden grades in _currentGradeFlag also
    // have no effect until at least one filter flag is set.
    if (handler.IsNoneFilter()) return false;
    const auto has = [&](F f) { return InventorySortHandler::HasAnyFlag(static_cast<int32_t>(handler._currentFilterFlag),
                                                                        static_cast<int32_t>(f)); };
    // Once a check marks the slot, nothing later unmarks it: the first mark decides.
    if (handler.IsHasEnhanceFlag() && !handler.IsFlagEnhanceFilter(slot.Level)) return true;
    // Only equipment and skills can be excluded here. Other slot types, and slots whose table row
    // is missing, go on to the checks below.
    if (has(F::EQUIPABLE)) {
        if (slot.SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT) {
            if (const auto* row = TableUtil::FindEquipmentTableData(slot.Idx)) {
                if (!handler.IsEquipableJob(JOB_TYPE::NONE, row->require_job)) return true;
                if (!handler.IsEquipableWeapon(Extensions::ToEQUIP_SLOT_TYPE(row->equip_type))) return true;
            }
        } else if (slot.SlotType == INVENTORY_SLOT_TYPE::SKILL) {
            if (TableUtil::FindSkillTableData(slot.Idx)) {
                const auto& skill = static_cast<const SkillInventorySlotData&>(slot);
                const SKILL_EQUIP_TYPE type = Extensions::ToSKILL_EQUIP_TYPE(skill.JobGrade);
                // With a two-hand weapon, COMMON and TWOHAND skills stay; without one, everything
                // but TWOHAND stays. The table row is only tested for existence, while the type
                // comes from the slot's own JobGrade.
                if (TwoHanded() ? (type != SKILL_EQUIP_TYPE::COMMON && type != SKILL_EQUIP_TYPE::TWOHAND)
                                : type == SKILL_EQUIP_TYPE::TWOHAND)
                    return true;
            }
        }
    }
    // Two grade filters apply in turn. This one hides the grades held in _currentGradeFlag; the
    // next works the other way round and keeps only the grades whose bits are set in the filter
    // flags, so GRADE_1 and GRADE_3 together (1 | 4 = 5) exclude a grade 2 slot. It is skipped
    // when no grade bit is set, as it would otherwise hide every grade.
    if (handler.IsGradeFilter(slot.Grade)) return true;
    if (handler.IsHasUserGradeFlag() && !handler.IsFlagGradeFilter(slot.Grade)) return true;
    // LOCK and EQUIPED exclude slots that are in the named state. A slot that does not implement
    // the interface fails the dynamic_cast and passes.
    if (has(F::LOCK))
        if (const auto* lockable = dynamic_cast<const ILockableSlot*>(&slot); lockable && lockable->IsLockedSlot())
            return true;
    if (has(F::EQUIPED))
        if (const auto* equipable = dynamic_cast<const IEquipableSlot*>(&slot); equipable && equipable->IsEquipSlot())
            return true;
    // MIXABLE and TRADEABLE have the opposite sense to the two checks above: they exclude slots
    // that lack the quality. Slots without the interface still pass.
    if (has(F::MIXABLE))
        if (const auto* mixable = dynamic_cast<const IMixableSlot*>(&slot); mixable && !mixable->IsMixableSlot())
            return true;
    if (has(F::TRADEABLE))
        if (const auto* tradable = dynamic_cast<const ITradableSlot*>(&slot); tradable && !tradable->IsTradable())
            return true;
    if (has(F::IDX) && !handler.IsFilteredId(slot.Idx)) return true;
    return false;
}

InventoryUtil::SortKey InventoryUtil::GetSortKey(const InventorySortHandler& handler, const InventorySlotData* slot,
                                                 bool isAscend) {
    SortKey key;
    // A null slot keeps zero in the other fields, so nulls go last, compare equal to each other
    // and keep their relative order in a stable sort.
    if (!slot) {
        key.Group = 2;
        return key;
    }
    // This reads the flag stored on the slot and does not run the filter, so the flag must be
    // current before the key is built. A filtered item joins group 1 and loses its item-type
    // order.
    const bool openItem = slot->SlotType == INVENTORY_SLOT_TYPE::ITEM && !slot->IsFiltered;
    key.Group = openItem ? 0 : 1;
    key.ItemOrder = openItem ? ItemOrder(*slot) : 0;
    // Keys sort ascending, so the minus puts heavier slots first: weights 30 and 10 become -30 and
    // -10. isAscend affects nothing in the key but this weight.
    key.NegWeight = -handler.GetBagWeight(slot, isAscend);
    key.EquipOrder = EquipOrder(*slot);
    key.NegIdx = -static_cast<int64_t>(slot->Idx);
    key.NotSelected = slot->IsSelected ? 0 : 1;
    return key;
}

// Passing false matches the default GetSortKey uses in Sort, so comparing two slots here agrees
// with a sorted list.
int InventoryUtil::InventorySorter(const InventorySortHandler& handler, const InventorySlotData* a,
                                   const InventorySlotData* b) {
    return SortValue(handler, a, b, false);
}

int InventoryUtil::SortValue(const InventorySortHandler& handler, const InventorySlotData* a,
                             const InventorySlotData* b, bool isAscend) {
    const SortKey ka = GetSortKey(handler, a, isAscend);
    const SortKey kb = GetSortKey(handler, b, isAscend);
    // Keys compare field by field in the order SortKey declares them, so moving a field there
    // changes every list's order. 0 means that all fields are equal.
    if (ka < kb) return -1;
    if (kb < ka) return 1;
    return 0;
}

void InventoryUtil::Sort(const InventorySortHandler& handler, std::vector<InventorySlotData*>& slots) {
    std::vector<std::pair<SortKey, InventorySlotData*>> keyed;
    keyed.reserve(slots.size());
    for (InventorySlotData* slot : slots) keyed.emplace_back(GetSortKey(handler, slot), slot);
    // Only the key is compared. Comparing whole pairs would break ties by pointer value and lose
    // the order equal slots came in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = keyed[i].second;
}

EQUIP_SLOT_TYPE InventoryUtil::GetBagEquipSlotType(const NetBagData& entry) {
    const TableManager& tables = TableManager::Instance();
    switch (static_cast<BAG_TYPE>(entry.type)) {
    case BAG_TYPE::EQUIPMENT:
        return Extensions::ToEQUIP_SLOT_TYPE(tables.EquipmentTableData()->FindData(entry.attr_idx).equip_type);
    case BAG_TYPE::COSTUME:
        return Extensions::ToEQUIP_SLOT_TYPE(tables.CostumeTableData()->FindData(entry.attr_idx).equip_type);
    case BAG_TYPE::ITEM:
    case BAG_TYPE::TOKEN:
        engine::Log::Info(std::to_string(entry.attr_idx) + "//" +
                          std::string(EnumToName(static_cast<BAG_TYPE>(entry.type))) + "is not Equipable");
        return EQUIP_SLOT_TYPE::MAX;
    default: return EQUIP_SLOT_TYPE::MAX;
    }
}

// Bags other than costume and equipment have grade 0, which the two grade converters turn into
// NONE.
int InventoryUtil::GetBagGrade(const NetBagData& entry) {
    const TableManager& tables = TableManager::Instance();
    switch (static_cast<BAG_TYPE>(entry.type)) {
    case BAG_TYPE::COSTUME: return tables.CostumeTableData()->FindData(entry.attr_idx).grade;
    case BAG_TYPE::EQUIPMENT: return tables.EquipmentTableData()->FindData(entry.attr_idx).grade;
    default: return 0;
    }
}

bool MixPairData::IsEqual(const CostumeInventorySlotData& slot) const {
    // The empty test must come before front(), which is undefined on an empty vector. The match
    // below is by entry address, so a different entry with the same contents does not count.
    if (slot.Grade != MixTargetGrade || slot.CostumeDatas.empty()) return false;
    const NetBagData* first = slot.CostumeDatas.front();
    return first == SourceSlot || first == TargetSlot;
}
