// CollectionHandler: one player's owned collection members and the groups in progress and complete, per kind.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

struct NetCollectionData;
struct NetMonsterCardData;

enum class COLLECTION_TYPE : int32_t { MONSTERCARD = 0, COSTUME = 1, MAX = 2 };

/// Made anew at every full snapshot; ids and marks are only added to until the next.
class CollectionHandler {
public:
    explicit CollectionHandler(COLLECTION_TYPE type) : CollectionType(type) {}

    COLLECTION_TYPE CollectionType;

    void SetCollecionData(std::span<const NetCollectionData* const> datas);
    void SetCardData(std::span<const NetMonsterCardData* const> datas);
    void AddCollectionData(const NetCollectionData& data);
    void AddCardData(const NetMonsterCardData& data);
    /// Marks progress and completion of every group from the owned members.
    void InitCompleteGroup();
    bool IsHasCollectionData(int setId) const { return _collectionSet.count(setId) != 0; }
    bool IsCompeltedGroup(int groupId) const { return _completedCollectionGroup.count(groupId) != 0; }
    void AddProgressCollectionData(int groupId) { _progressGroupId.insert(groupId); }
    void AddCompleteCollectionGroup(int groupId) { _completedCollectionGroup.insert(groupId); }
    std::vector<int> GetProgressGroupIds() const { return {_progressGroupId.begin(), _progressGroupId.end()}; }
    std::vector<int> GetCompleteGroupIds() const {
        return {_completedCollectionGroup.begin(), _completedCollectionGroup.end()};
    }

private:
    std::set<int> _collectionSet;
    std::set<int> _progressGroupId;
    std::set<int> _completedCollectionGroup;
};
