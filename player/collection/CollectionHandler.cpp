// CollectionHandler: owned ids and the group marks made from them.
#include "player/collection/CollectionHandler.h"

#include "data/tables/CollectionTables.h"
#include "data/tables/TableManager.h"
#include "records/NetProgressData.h"
#include "player/collection/CollectionUtil.h"

// Adds to the owned ids without clearing earlier ones and skips null entries. Group marks are not
// updated here, so InitCompleteGroup has to run afterwards.
void CollectionHandler::SetCollecionData(std::span<const NetCollectionData* const> datas) {
    for (const NetCollectionData* d : datas)
        if (d) AddCollectionData(*d);
}

void CollectionHandler::SetCardData(std::span<const NetMonsterCardData* const> datas) {
    for (const NetMonsterCardData* d : datas)
        if (d) AddCardData(*d);
}

void CollectionHandler::AddCollectionData(const NetCollectionData& data) { _collectionSet.insert(data.attr_idx); }
void CollectionHandler::AddCardData(const NetMonsterCardData& data) { _collectionSet.insert(data.attr_idx); }

// Depends on the owned ids being loaded first. A complete group is marked as in progress as well,
// which the bonus sums rely on because they walk the progress groups. With three members, owning
// two marks progress only; owning three marks both. A group without members counts as complete but
// not as in progress.
void CollectionHandler::InitCompleteGroup() {
    const TableManager& tables = TableManager::Instance();
    const auto mark = [&](int groupId, size_t members) {
        if (IsCompeltedGroup(groupId)) return;
        const int owned = CollectionUtil::GetHasSetListCount(*this, groupId);
        if (owned > 0) AddProgressCollectionData(groupId);
        if (static_cast<size_t>(owned) == members) AddCompleteCollectionGroup(groupId);
    };
    if (CollectionType == COLLECTION_TYPE::COSTUME)
        for (const auto& row : tables.CollectionGroupTableData()->Infos) mark(row.group, row.set_list.size());
    else if (CollectionType == COLLECTION_TYPE::MONSTERCARD)
        for (const auto& row : tables.MonsterCardTableSetData()->Infos) mark(row.idx, row.set_list.size());
}
