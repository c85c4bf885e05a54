// Preload name lists per pool kind.
#include "core/resources/DataLoadManager.h"

#include <algorithm>

namespace {
// Holds eight lists of template names, one per pool kind, which exist only after LoadGameData. The
// accessors check both that and the id before they index the array.
bool InRange(GameBundleIds id) { return static_cast<int>(id) >= 0 && static_cast<int>(id) < 8; }
} // namespace

bool DataLoadManager::LoadGameData() {
    // A second call keeps the names already added.
    if (!_dataNames) _dataNames.emplace();
    return true;
}

std::vector<std::string> DataLoadManager::GetGameDatas(GameBundleIds poolId) const {
    if (!_dataNames || !InRange(poolId)) return {};
    return (*_dataNames)[static_cast<size_t>(poolId)];
}

std::vector<std::string>* DataLoadManager::GetGameDataList(GameBundleIds poolId) {
    if (!_dataNames || !InRange(poolId)) return nullptr;
    return &(*_dataNames)[static_cast<size_t>(poolId)];
}

bool DataLoadManager::AddDataName(GameBundleIds poolId, std::string_view name) {
    std::vector<std::string>* list = GetGameDataList(poolId);
    // The null test covers a bad id and lists not made yet, so both end as false like a duplicate.
    if (!list || std::find(list->begin(), list->end(), name) != list->end()) return false;
    list->emplace_back(name);
    return true;
}

void DataLoadManager::ClearDataName() {
    if (!_dataNames) return;
    // The lists stay in place, so names can be added again without another LoadGameData.
    for (auto& list : *_dataNames) list.clear();
}
