// InventorySortHandler and its flag sets: the sort keys, filter flags, grade filter, mode and ids of one list.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <type_traits>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/enums/JobType.h"

class InventorySlotData;

enum class INVENTORY_SORT_FLAG : int32_t {
    None = 1,
    Selected = 2,
    Level = 4,
    Grade = 8,
    New = 16,
    Equip = 32,
    Aquired = 64,
    Filtered = 128,
    MAX = 256,
};

enum class INVENTORY_FILTER_FLAG : int32_t {
    NONE = 0,
    GRADE_1 = 1,
    GRADE_2 = 2,
    GRADE_3 = 4,
    GRADE_4 = 8,
    GRADE_5 = 16,
    GRADE_6 = 32,
    MIXABLE = 64,
    TRADEABLE = 128,
    LOCK = 256,
    ENCHANCED = 512,
    EQUIPABLE = 1024,
    ENHANCE_LEVEL_0 = 2048,
    ENHANCE_LEVEL_1 = 4096,
    ENHANCE_LEVEL_2 = 8192,
    ENHANCE_LEVEL_3 = 16384,
    ENHANCE_LEVEL_4 = 32768,
    ENHANCE_LEVEL_5 = 65536,
    IDX = 131072,
    EQUIPED = 262144,
    MAX = 262145,
};

enum class INVENTORY_GRADE_FILTER : int32_t {
    NONE = 0,
    GRADE_1 = 1,
    GRADE_2 = 2,
    GRADE_3 = 4,
    GRADE_4 = 8,
    GRADE_5 = 16,
    GRADE_6 = 32,
    All = 63,
};

enum class INVENTORY_FILTER_MODE : int32_t { DISABLE = 0, FILTERED = 1, MAX = 2 };

/// Bit operations on the flag sets.
template <class E> constexpr E operator|(E a, E b)
    requires(std::is_same_v<E, INVENTORY_SORT_FLAG> || std::is_same_v<E, INVENTORY_FILTER_FLAG> ||
             std::is_same_v<E, INVENTORY_GRADE_FILTER>)
{
    return static_cast<E>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

/// Made by each screen that shows a list, living as long as the screen.
class InventorySortHandler {
public:
    InventorySortHandler();

    std::map<INVENTORY_SORT_FLAG, int64_t> _sortValues;
    INVENTORY_SORT_FLAG _currentSortFlag = static_cast<INVENTORY_SORT_FLAG>(188);
    INVENTORY_FILTER_FLAG _currentFilterFlag = INVENTORY_FILTER_FLAG::NONE;
    /// The grades to hide.
    INVENTORY_GRADE_FILTER _currentGradeFlag = INVENTORY_GRADE_FILTER::NONE;
    INVENTORY_FILTER_MODE _currentFilterMode = INVENTORY_FILTER_MODE::MAX;
    /// The table ids the IDX flag lets through.
    std::vector<int64_t> _filteredTableId;

    void AddGradeFilter(INVENTORY_GRADE_FILTER f);
    /// Every grade except those in f.
    void SetReverseGradeFilter(INVENTORY_GRADE_FILTER f);
    void SetGradeFilter(INVENTORY_GRADE_FILTER f) { _currentGradeFlag = f; }
    void RemoveGradeFiilter(INVENTORY_GRADE_FILTER f);
    void AddFilterId(int64_t id) { _filteredTableId.push_back(id); }
    void ClaerFilterId() { _filteredTableId.clear(); }
    bool IsFilteredId(int64_t id) const;
    void AddFilterOption(INVENTORY_FILTER_FLAG f);
    void RemoveFiilterOption(INVENTORY_FILTER_FLAG f);
    void SetFilterOption(INVENTORY_FILTER_FLAG f) { _currentFilterFlag = f; }
    void SetSortType(INVENTORY_SORT_FLAG f) { _currentSortFlag = f; }
    void SetFilterMode(INVENTORY_FILTER_MODE mode) { _currentFilterMode = mode; }
    bool IsDisableMode() const { return _currentFilterMode == INVENTORY_FILTER_MODE::DISABLE; }
    bool IsFilteredMode() const { return _currentFilterMode == INVENTORY_FILTER_MODE::FILTERED; }

    static bool HasAnyFlag(int64_t val, int64_t flag) { return (val & flag) != 0; }
    /// False while no filter flag is set; else whether every bit of `flags` is set.
    bool HasFilterFlag(INVENTORY_FILTER_FLAG flags) const;
    bool IsHasEnhanceFlag() const;
    bool IsFlagEnhanceFilter(int level) const;
    bool IsFlagMixableFilter(bool value) const { return value && HasAnyFlag(Filter(), 64); }
    bool IsFlagLockFilter(bool value) const { return value && HasAnyFlag(Filter(), 256); }
    bool IsNoneFilter() const { return _currentFilterFlag == INVENTORY_FILTER_FLAG::NONE; }
    /// False only for SUB_HAND while the player holds a two-hand weapon.
    bool IsEquipableWeapon(EQUIP_SLOT_TYPE slot) const;
    /// True when the list is empty or holds the player's job.
    bool IsEquipableJob(JOB_TYPE job, std::span<const JOB_TYPE> jobs) const;
    bool IsHasUserGradeFlag() const { return HasAnyFlag(Filter(), 63); }
    bool IsHasGradeFlag() const { return _currentGradeFlag != INVENTORY_GRADE_FILTER::NONE; }
    bool IsGradeFilter(int grade) const;
    bool IsFlagGradeFilter(int grade) const;
    int64_t GetValue(INVENTORY_SORT_FLAG key) const;
    /// The slot's sort weight over the active keys; 0 for null.
    int64_t GetBagWeight(const InventorySlotData* slot, bool isAscend) const;

private:
    int32_t Filter() const { return static_cast<int32_t>(_currentFilterFlag); }
    bool SortKey(INVENTORY_SORT_FLAG key) const {
        return HasAnyFlag(static_cast<int32_t>(_currentSortFlag), static_cast<int32_t>(key));
    }
};
