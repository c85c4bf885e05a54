// CollectionUtil: the member maps of collection groups and card sets, completeness, percentages, order and bonuses.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "data/enums/MonsterCardSetLevel.h"
#include "data/values/Stat.h"
#include "player/collection/CollectionHandler.h"

struct CollectionGroupTable_CollectionGroupData;


/// Static; main thread only. The maps are built from the tables at first use.
class CollectionUtil {
public:
    CollectionUtil() = delete;

    static int GetHasSetListCount(const CollectionHandler& handler, int groupId);
    static bool IsCompleteGroup(const CollectionHandler& handler, int groupId);
    static bool IsProgressGroup(const CollectionHandler& handler, int groupId);
    /// Owned members x 100 / members, rounded up.
    static int GetGroupPercent(const CollectionHandler& handler, int groupId);
    /// Negative when a is shown first: complete, then in progress, then the higher percentage.
    static int CollectionSorter(const CollectionHandler& handler, const CollectionGroupTable_CollectionGroupData& info1,
                                const CollectionGroupTable_CollectionGroupData& info2);
    static bool IsExistCostumeSetData(const CollectionHandler& handler, int groupId, int setCount);
    /// The thresholds reached, merged by stat type; nothing when the group has no threshold rows.
    static std::optional<std::vector<Stat>> GetCostumeSetStatsList(int groupId, int hasCount);
    static std::vector<Stat> GetCostumeSetAddStats(const CollectionHandler& handler);
    /// The lowest level among the owned cards of the set (MAX when none); 0 without a row.
    static int GetMonsterCardArvageLevel(int groupId);
    static std::optional<std::vector<Stat>> GetMonsterCardStatsList(int groupId);
    static std::vector<Stat> GetMonsterCardAddStats(const CollectionHandler& handler);
    static const std::vector<int>* GetMonsterCardGroupIds(int cardId);
    static const std::vector<int>* GetCostumeGroupIds(int costumeId);
    static const std::vector<int>* GetSetCostumeIds(int groupId);
    /// The first SINGLE set listing the card; 0 when none.
    static int GetCardSingleSetId(int cardId);
    /// Builds (again) the four maps from the loaded tables.
    static void InitializeTableData();
    /// One entry per stat type, amounts summed, in stat type order.
    static std::vector<Stat> MergeStats(const std::vector<Stat>& stats);

private:
    struct Maps {
        std::map<int, std::vector<int>> GroupIdMappingCardIds;
        std::map<int, std::vector<int>> CardSetIdMappingGroupIdx;
        std::map<int, std::vector<int>> GroupIdMappingCostumeIds;
        std::map<int, std::vector<int>> CostumeSetIdMappingGroupIdx;
        bool Built = false;
    };
    static Maps& Data();
    static const std::vector<int>* Members(const CollectionHandler& handler, int groupId);
};
