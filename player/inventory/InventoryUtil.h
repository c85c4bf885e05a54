// InventoryUtil: whether a slot is filtered and the order of inventory lists.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/enums/EquipType.h"
#include "player/inventory/InventorySortHandler.h"

struct NetBagData;

/// The order is a strict weak ordering over an explicit key per slot (unfiltered items first, items by item-type
/// order, weight descending, equipment slot order, id descending, selected first) and lists sort stably.
class InventoryUtil {
public:
    InventoryUtil() = delete;
    static constexpr int32_t DefaultSortOption = 188;

    static void SetSortFlag(InventorySortHandler& handler, INVENTORY_SORT_FLAG flag) { handler.SetSortType(flag); }
    static void AddFilterFlag(InventorySortHandler& handler, INVENTORY_FILTER_FLAG f) { handler.AddFilterOption(f); }
    static void RemoveFilterFlag(InventorySortHandler& handler, INVENTORY_FILTER_FLAG f) { handler.RemoveFiilterOption(f); }
    static void ResetFilterFlag(InventorySortHandler& handler) { handler.SetFilterOption(INVENTORY_FILTER_FLAG::NONE); }
    static void SetFilterFlag(InventorySortHandler& handler, INVENTORY_FILTER_FLAG f) { handler.SetFilterOption(f); }
    static INVENTORY_FILTER_FLAG ToInventoryFilterFlag(int grade);
    static INVENTORY_GRADE_FILTER ToInventoryGradeFlag(int grade);
    static bool IsNoneFilter(const InventorySortHandler& handler) { return handler.IsNoneFilter(); }
    static bool IsHasGradeFlag(const InventorySortHandler& handler) { return handler.IsHasUserGradeFlag(); }
    static bool IsGradeFiltered(const InventorySortHandler& handler, int grade);
    /// Whether the list's filter excludes the slot.
    static bool IsFiltered(const InventorySortHandler& handler, const InventorySlotData& slot);

    /// The explicit order key of one slot under a handler.
    struct SortKey {
        int32_t Group = 0;      // 0: unfiltered item slot, 1: anything else, 2: null
        int32_t ItemOrder = 0;  // item-type order (unfiltered items only)
        int64_t NegWeight = 0;  // heavier first
        int32_t EquipOrder = 0; // character equipment slot order (equipment only)
        int64_t NegIdx = 0;     // higher id first
        int32_t NotSelected = 0;
        auto operator<=>(const SortKey&) const = default;
    };
    static SortKey GetSortKey(const InventorySortHandler& handler, const InventorySlotData* slot, bool isAscend = false);

    /// The comparison lists sort with: negative when a goes first.
    static int InventorySorter(const InventorySortHandler& handler, const InventorySlotData* a,
                               const InventorySlotData* b);
    static int SortValue(const InventorySortHandler& handler, const InventorySlotData* a, const InventorySlotData* b,
                         bool isAscend);
    /// Sorts a list in place, stably, computing each slot's key once.
    static void Sort(const InventorySortHandler& handler, std::vector<InventorySlotData*>& slots);
    static int64_t GetSortWeight(const InventorySortHandler& handler, const InventorySlotData* slot, bool isAscend) {
        return handler.GetBagWeight(slot, isAscend);
    }
    /// The slot an equipment or costume entry goes into; MAX for other bags (logged for items and tokens).
    static EQUIP_SLOT_TYPE GetBagEquipSlotType(const NetBagData& entry);
    static int GetBagGrade(const NetBagData& entry);
};
