// CollectionUtil: the member maps, the group rules and the stat bonuses of collections and card sets.
#include "player/collection/CollectionUtil.h"

#include <algorithm>

#include "data/tables/CollectionTables.h"
#include "data/tables/TableManager.h"
#include "engine/loop/Application.h"
#include "records/NetBagData.h"
#include "player/store/PlayerStore.h"

namespace {
/// The maps of the current run, kept by the Application (built from the tables on first use).
template <class M> M& Storage() { return engine::ApplicationStore<M>(); }
} // namespace

CollectionUtil::Maps& CollectionUtil::Data() {
    Maps& maps = Storage<Maps>();
    // The build fills the same stored object, so the reference taken above sees the finished maps.
    if (!maps.Built) InitializeTableData();
    return maps;
}

void CollectionUtil::InitializeTableData() {
    Maps& maps = Storage<Maps>();
    // Starts from empty maps, because the push_back calls below would otherwise list each group
    // twice after a second run.
    maps = Maps{};
    const TableManager& tables = TableManager::Instance();
    for (const auto& row : tables.CollectionGroupTableData()->Infos) {
        // Each table is kept in both directions: group to members for counting, and member to
        // groups for lookups by item. One id may belong to several groups, listed in table order.
        maps.GroupIdMappingCostumeIds[row.group] = row.set_list;
        for (const int id : row.set_list) maps.CostumeSetIdMappingGroupIdx[id].push_back(row.group);
    }
    for (const auto& row : tables.MonsterCardTableSetData()->Infos) {
        maps.GroupIdMappingCardIds[row.idx] = row.set_list;
        for (const int id : row.set_list) maps.CardSetIdMappingGroupIdx[id].push_back(row.idx);
    }
    maps.Built = true;
}

const std::vector<int>* CollectionUtil::Members(const CollectionHandler& handler, int groupId) {
    const Maps& maps = Data();
    const auto& map = handler.CollectionType == COLLECTION_TYPE::COSTUME ? maps.GroupIdMappingCostumeIds
                                                                         : maps.GroupIdMappingCardIds;
    // Needed before the lookup: MAX is not COSTUME, so the choice above has already fallen to the
    // card map.
    if (handler.CollectionType == COLLECTION_TYPE::MAX) return nullptr;
    const auto it = map.find(groupId);
    return it == map.end() ? nullptr : &it->second;
}

// Counts over the group's member list, not over the owned ids, so owned items outside the group do
// not matter. An unknown group gives 0.
int CollectionUtil::GetHasSetListCount(const CollectionHandler& handler, int groupId) {
    const std::vector<int>* members = Members(handler, groupId);
    if (!members) return 0;
    return static_cast<int>(std::count_if(members->begin(), members->end(),
                                          [&](int id) { return handler.IsHasCollectionData(id); }));
}

// MAX counts as complete for any group, an unknown group does not, and a group with an empty
// member list does, since 0 equals 0.
bool CollectionUtil::IsCompleteGroup(const CollectionHandler& handler, int groupId) {
    if (handler.CollectionType == COLLECTION_TYPE::MAX) return true;
    const std::vector<int>* members = Members(handler, groupId);
    return members && static_cast<size_t>(GetHasSetListCount(handler, groupId)) == members->size();
}

bool CollectionUtil::IsProgressGroup(const CollectionHandler& handler, int groupId) {
    if (handler.CollectionType == COLLECTION_TYPE::MAX) return true;
    return Members(handler, groupId) && GetHasSetListCount(handler, groupId) > 0;
}

int CollectionUtil::GetGroupPercent(const CollectionHandler& handler, int groupId) {
    const std::vector<int>* members = Members(handler, groupId);
    if (!members || members->empty()) return 0;
    const int n = static_cast<int>(members->size());
    // Rounds up, so one owned member never shows as 0: 1 of 3 gives 102 / 3 = 34, and 2 of 3 gives
    // 202 / 3 = 67. 199 of 200 already gives 100, so completion has to be asked of
    // IsCompleteGroup.
    return (GetHasSetListCount(handler, groupId) * 100 + n - 1) / n;
}

// Negative puts a first. Complete groups lead, then those in progress, then the higher percentage;
// two complete groups tie. A group at 67 comes before one at 34.
int CollectionUtil::CollectionSorter(const CollectionHandler& handler, const CollectionGroupTable_CollectionGroupData& a,
                                     const CollectionGroupTable_CollectionGroupData& b) {
    const bool ca = IsCompleteGroup(handler, a.group), cb = IsCompleteGroup(handler, b.group);
    if (ca != cb) return ca ? -1 : 1;
    if (ca) return 0;
    const bool pa = IsProgressGroup(handler, a.group), pb = IsProgressGroup(handler, b.group);
    if (pa != pb) return pa ? -1 : 1;
    const int percentA = GetGroupPercent(handler, a.group), percentB = GetGroupPercent(handler, b.group);
    if (percentA != percentB) return percentA > percentB ? -1 : 1;
    return 0;
}

bool CollectionUtil::IsExistCostumeSetData(const CollectionHandler& handler, int groupId, int setCount) {
    (void)setCount; // the count owned now is what matters
    if (handler.CollectionType != COLLECTION_TYPE::COSTUME) return false;
    return TableManager::Instance().CollectionSetTableData()->TryFindData(groupId, GetHasSetListCount(handler, groupId));
}

// Returns one entry per stat type, ordered by type. Sums are kept in 64 bits and clamped at the
// end, so two amounts of 2000000000 give 2147483647 instead of wrapping.
std::vector<Stat> CollectionUtil::MergeStats(const std::vector<Stat>& stats) {
    std::map<STAT_TYPE, int64_t> sums;
    for (const Stat& s : stats) sums[s.StatType] += s.Amount;
    std::vector<Stat> out;
    for (const auto& [type, sum] : sums)
        out.emplace_back(type, static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    return out;
}

std::optional<std::vector<Stat>> CollectionUtil::GetCostumeSetStatsList(int groupId, int hasCount) {
    std::vector<Stat> all;
    bool any = false;
    for (const auto& row : TableManager::Instance().CollectionSetTableData()->Infos) {
        if (row.group != groupId) continue;
        any = true;
        // Each step reached adds its stats, not just the highest: with steps at 2, 4 and 6 and
        // five pieces owned, those of 2 and 4 are summed.
        if (row.set_count <= hasCount) all.insert(all.end(), row.stat_list.begin(), row.stat_list.end());
    }
    // None means the group has no rows at all; a known group with no step reached gives an empty
    // list.
    if (!any) return std::nullopt;
    return MergeStats(all);
}

std::vector<Stat> CollectionUtil::GetCostumeSetAddStats(const CollectionHandler& handler) {
    std::vector<Stat> all;
    // Reads the marks left by InitCompleteGroup but counts the pieces anew, so only groups already
    // marked can contribute.
    for (const int group : handler.GetProgressGroupIds())
        if (auto stats = GetCostumeSetStatsList(group, GetHasSetListCount(handler, group)))
            all.insert(all.end(), stats->begin(), stats->end());
    return MergeStats(all);
}

// Finds the lowest level among the set's cards, starting from MAX and only going down. Cards
// absent from the bag are skipped and do not lower it, so the result describes the whole set only
// when it is complete. An unknown group gives 0.
int CollectionUtil::GetMonsterCardArvageLevel(int groupId) {
    const auto* row = TableManager::Instance().MonsterCardTableSetData()->TryFindData(groupId);
    if (!row) return 0;
    int level = static_cast<int>(MONSTERCARD_SET_LEVEL::MAX);
    for (const int card : row->set_list)
        if (const NetBagData* item = PlayerStore::Current().FindItemData(card); item && item->level < level)
            level = item->level;
    return level;
}

std::optional<std::vector<Stat>> CollectionUtil::GetMonsterCardStatsList(int groupId) {
    const auto* row = TableManager::Instance().MonsterCardTableSetData()->TryFindData(groupId);
    if (!row) return std::nullopt;
    switch (GetMonsterCardArvageLevel(groupId)) {
    case 1: return MergeStats(row->level_1_stat_list);
    case 2: return MergeStats(row->level_2_stat_list);
    case 3: return MergeStats(row->level_3_stat_list);
    case 4: return MergeStats(row->level_4_stat_list);
    case 5: return MergeStats(row->level_5_stat_list);
    // A level outside 1 to 5 gives an empty list, whereas none is kept for an unknown group.
    default: return std::vector<Stat>{};
    }
}

std::vector<Stat> CollectionUtil::GetMonsterCardAddStats(const CollectionHandler& handler) {
    std::vector<Stat> all;
    for (const int group : handler.GetProgressGroupIds())
        if (IsCompleteGroup(handler, group))
            if (auto stats = GetMonsterCardStatsList(group)) all.insert(all.end(), stats->begin(), stats->end());
    return MergeStats(all);
}

// Null when the card is in no set. The pointer refers into the shared maps and lasts until
// InitializeTableData rebuilds them.
const std::vector<int>* CollectionUtil::GetMonsterCardGroupIds(int cardId) {
    const auto& map = Data().CardSetIdMappingGroupIdx;
    const auto it = map.find(cardId);
    return it == map.end() ? nullptr : &it->second;
}

const std::vector<int>* CollectionUtil::GetCostumeGroupIds(int costumeId) {
    const auto& map = Data().CostumeSetIdMappingGroupIdx;
    const auto it = map.find(costumeId);
    return it == map.end() ? nullptr : &it->second;
}

const std::vector<int>* CollectionUtil::GetSetCostumeIds(int groupId) {
    const auto& map = Data().GroupIdMappingCostumeIds;
    const auto it = map.find(groupId);
    return it == map.end() ? nullptr : &it->second;
}

int CollectionUtil::GetCardSingleSetId(int cardId) {
    const std::vector<int>* sets = GetMonsterCardGroupIds(cardId);
    if (!sets) return 0;
    // The first SINGLE set in table order wins; 0 stands for a card without one.
    for (const int set : *sets)
        if (const auto* row = TableManager::Instance().MonsterCardTableSetData()->TryFindData(set);
            row && row->set_type == MONSTER_CARD_SET_TYPE::SINGLE)
            return set;
    return 0;
}
