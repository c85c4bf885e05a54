// InventorySortHandler: flag-set edits, filter predicates and the sort weight of one slot.
#include "player/inventory/InventorySortHandler.h"

#include <algorithm>

#include "player/store/PlayerStore.h"
#include "player/inventory/InventorySlotData.h"

namespace {
// Holds the grade and option filters as bit sets and turns a slot into one number for sorting. The
// add and remove methods edit the sets, the predicates test a slot's values against them, and
// GetBagWeight sums a share for each sort key in use. The constructor gives the keys decimal
// weights, so a key with a higher flag bit outranks those below it.
template <class E> int32_t Bits(E value) { return static_cast<int32_t>(value); }
} // namespace

InventorySortHandler::InventorySortHandler() {
    int64_t weight = 1;
    for (int k = 0; k <= 8; ++k) {
        // Flag 1 << k weighs 10 to the power k, from 1 for k = 0 to 100000000 for k = 8.
        _sortValues[static_cast<INVENTORY_SORT_FLAG>(1 << k)] = weight;
        weight *= 10;
    }
}

void InventorySortHandler::AddGradeFilter(INVENTORY_GRADE_FILTER f) {
    if (f == INVENTORY_GRADE_FILTER::NONE || (Bits(_currentGradeFlag) & Bits(f)) == Bits(f)) return;
    _currentGradeFlag = static_cast<INVENTORY_GRADE_FILTER>(Bits(_currentGradeFlag) | Bits(f));
}

// Replaces the whole grade set with the complement of f in the six low bits, one per grade. For f
// = 5 (grades 1 and 3) the result is 58, which is grades 2, 4, 5 and 6.
void InventorySortHandler::SetReverseGradeFilter(INVENTORY_GRADE_FILTER f) {
    _currentGradeFlag = static_cast<INVENTORY_GRADE_FILTER>(Bits(f) ^ 63);
}

void InventorySortHandler::RemoveGradeFiilter(INVENTORY_GRADE_FILTER f) {
    // A combined f is removed only when all its bits are set; with only bit 1 set, removing 3
    // changes nothing.
    if (f == INVENTORY_GRADE_FILTER::NONE || (Bits(_currentGradeFlag) & Bits(f)) != Bits(f)) return;
    _currentGradeFlag = static_cast<INVENTORY_GRADE_FILTER>(Bits(_currentGradeFlag) & ~Bits(f));
}

bool InventorySortHandler::IsFilteredId(int64_t id) const {
    return std::find(_filteredTableId.begin(), _filteredTableId.end(), id) != _filteredTableId.end();
}

void InventorySortHandler::AddFilterOption(INVENTORY_FILTER_FLAG f) {
    if (f == INVENTORY_FILTER_FLAG::NONE || (Filter() & Bits(f)) == Bits(f)) return;
    _currentFilterFlag = static_cast<INVENTORY_FILTER_FLAG>(Filter() | Bits(f));
}

void InventorySortHandler::RemoveFiilterOption(INVENTORY_FILTER_FLAG f) {
    if (f == INVENTORY_FILTER_FLAG::NONE || (Filter() & Bits(f)) != Bits(f)) return;
    _currentFilterFlag = static_cast<INVENTORY_FILTER_FLAG>(Filter() & ~Bits(f));
}

bool InventorySortHandler::HasFilterFlag(INVENTORY_FILTER_FLAG flags) const {
    // Needed for flags of NONE, which would otherwise match an empty filter, as 0 == 0.
    if (IsNoneFilter()) return false;
    return (Filter() & Bits(flags)) == Bits(flags);
}

bool InventorySortHandler::IsHasEnhanceFlag() const { return HasAnyFlag(Filter(), 129024); }

bool InventorySortHandler::IsFlagEnhanceFilter(int level) const {
    // A level outside 0 to 5 would shift the bit onto a flag of another meaning, or by a negative
    // count.
    if (level < 0 || level > 5) return false;
    return HasAnyFlag(Filter(), Bits(INVENTORY_FILTER_FLAG::ENHANCE_LEVEL_0) << level);
}

bool InventorySortHandler::IsEquipableWeapon(EQUIP_SLOT_TYPE slot) const {
    return !(slot == EQUIP_SLOT_TYPE::SUB_HAND && PlayerStore::Current().WeaponType == WEAPON_EQUIP_TYPE::TWO_HAND);
}

// An empty list admits every job, even without a player record; with a list, a missing record
// refuses.
bool InventorySortHandler::IsEquipableJob(JOB_TYPE job, std::span<const JOB_TYPE> jobs) const {
    (void)job; // the job compared is the one stored in the player record
    if (jobs.empty()) return true;
    const NetPlayerData* player = PlayerStore::Current().PlayerData.get();
    if (!player) return false;
    const auto mine = static_cast<JOB_TYPE>(player->job);
    return std::find(jobs.begin(), jobs.end(), mine) != jobs.end();
}

bool InventorySortHandler::IsGradeFilter(int grade) const {
    // Grade g uses bit g - 1, so grade 3 tests 4. The bounds also prevent a shift by -1 for grade
    // 0.
    if (grade < 1 || grade > 6) return false;
    return HasAnyFlag(Bits(_currentGradeFlag), 1 << (grade - 1));
}

bool InventorySortHandler::IsFlagGradeFilter(int grade) const {
    if (grade < 1 || grade > 6) return false;
    // The two sets are merged first, so a grade bit in either one is enough.
    return HasAnyFlag(Filter() | Bits(_currentGradeFlag), 1 << (grade - 1));
}

int64_t InventorySortHandler::GetValue(INVENTORY_SORT_FLAG key) const {
    const auto it = _sortValues.find(key);
    return it == _sortValues.end() ? 0 : it->second;
}

int64_t InventorySortHandler::GetBagWeight(const InventorySlotData* slot, bool isAscend) const {
    if (!slot) return 0;
    const auto* skill = slot->SlotType == INVENTORY_SLOT_TYPE::SKILL ? static_cast<const SkillInventorySlotData*>(slot)
                                                                     : nullptr;
    int64_t weight = 0;
    if (SortKey(INVENTORY_SORT_FLAG::Equip))
        if (const auto* equipable = dynamic_cast<const IEquipableSlot*>(slot); equipable && equipable->IsEquipSlot())
            weight += GetValue(INVENTORY_SORT_FLAG::Equip);
    if (SortKey(INVENTORY_SORT_FLAG::New) && slot->IsNew) weight += GetValue(INVENTORY_SORT_FLAG::New);
    if (SortKey(INVENTORY_SORT_FLAG::Level)) {
        // Levels are added as they are, without a table weight. A skill requiring level 30 adds 30
        // ascending and 70 descending, while another slot at level 2 adds 3 ascending and 2
        // descending.
        if (skill)
            weight += isAscend ? skill->RequireLevel : 100 - skill->RequireLevel;
        else
            weight += isAscend ? 5 - slot->Level : slot->Level;
    }
    if (SortKey(INVENTORY_SORT_FLAG::Aquired) && skill && skill->IsAcquired) weight += GetValue(INVENTORY_SORT_FLAG::Aquired);
    // Grades 0 to 6 give a factor below 10 in both directions, so the grade cannot outweigh the
    // next higher key. Grade 4 counts 2 times ascending and 4 times descending.
    if (SortKey(INVENTORY_SORT_FLAG::Grade))
        weight += GetValue(INVENTORY_SORT_FLAG::Grade) * (isAscend ? 6 - slot->Grade : slot->Grade);
    if (SortKey(INVENTORY_SORT_FLAG::Filtered) && !slot->IsFiltered) weight += GetValue(INVENTORY_SORT_FLAG::Filtered);
    return weight;
}
