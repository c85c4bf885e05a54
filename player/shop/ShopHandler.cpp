// ShopHandler: product selection by shop, job and stage window, bought counts and availability.
#include "player/shop/ShopHandler.h"

#include "core/pool/InstancePoolManager.h"
#include "core/time/TimeManager.h"
#include "core/util/DateUtil.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/TableManager.h"
#include "records/NetInfoRecords.h"
#include "player/store/PlayerStore.h"
#include "player/shop/ShopData.h"

namespace {
DateTime TodayUtc() { return DateTime(TimeManager::Instance().UTCNow().Date().Ticks(), DateTimeKind::Utc); }
} // namespace

ShopHandler::~ShopHandler() {
    // A window closed at the end of the run may outlive the pool's scene; the pool itself lives for the process.
    ClearData();
}

void ShopHandler::InitilizeShopData(SHOP_TYPE type, JOB_TYPE jobType) {
    if (IsInitilze) return;
    _jobType = jobType;
    _shopType = type;
    const int last = PlayerStore::Current().GetLastClearStageIndex();
    for (const auto& row : TableManager::Instance().ShopProductTableData()->Infos) {
        if (row.shop_idx != type) continue;
        if (row.Job_group != JOB_TYPE::NONE && row.Job_group != jobType) continue;
        if (row.finish_stage_idx != 0 && !(row.stage_idx <= last && last < row.finish_stage_idx)) continue;
        if (_shopDataInstances.count(row.idx)) continue; // a duplicate key must not leak a pooled entry
        _clearStateIdx = last;
        ShopData* data = InstancePoolManager::Instance().AddInstance<ShopData>();
        data->SetId(row.idx).SetBuyCount(0).SetStockCount(row.stock).SetAvailable(true).SetShopType(type).SetTimeType(
            row.stock_limit_type);
        _shopDataInstances[row.idx] = data;
    }
    RefreshDateTime = TodayUtc();
    IsInitilze = true;
}

void ShopHandler::RefreshData() {
    const DateTime today = TodayUtc();
    const int last = PlayerStore::Current().GetLastClearStageIndex();
    if (DateUtil::GetDaysDiff(today, RefreshDateTime) > 0) {
        ClearData();
        InitilizeShopData(_shopType, _jobType);
        RefreshDateTime = today;
    } else if (last != _clearStateIdx) {
        ClearData();
        InitilizeShopData(_shopType, _jobType);
    }
}

void ShopHandler::RefreshBuyCount(std::span<const NetIntPairInfo> countList) {
    for (const NetIntPairInfo& pair : countList) {
        const auto it = _shopDataInstances.find(pair.first);
        if (it == _shopDataInstances.end()) continue;
        it->second->BuyCount = pair.second;
        RefreshProduct(*it->second, it->second->Stock - it->second->BuyCount);
    }
}

void ShopHandler::BuyProduct(int tableId) {
    const auto it = _shopDataInstances.find(tableId);
    if (it == _shopDataInstances.end()) return;
    ++it->second->BuyCount;
    RefreshProduct(*it->second, it->second->Stock - it->second->BuyCount);
}

void ShopHandler::RefreshProduct(ShopData& shopData, int remainCount) {
    // Bought beyond the stock (a server count above it) is sold out too, not available again.
    shopData.IsAvailable = remainCount > 0 || shopData.TimeType == TIME_TYPE::ALWAYS;
}

void ShopHandler::ClearData() {
    InstancePoolManager& pool = InstancePoolManager::Instance();
    for (auto& [id, data] : _shopDataInstances) pool.RemoveInstance(data);
    _shopDataInstances.clear();
    IsInitilze = false;
}
