// ShopHandler: the offered products of one shop window for the player's job and highest cleared stage.
#pragma once

#include <map>
#include <span>

#include "core/time/DateTime.h"
#include "data/enums/JobType.h"
#include "data/tables/TableEnums.h"

class ShopData;
struct NetIntPairInfo;

/// One per shop window, living as long as the window; its entries come from and go back to the object pool.
class ShopHandler {
public:
    ShopHandler() = default;
    ShopHandler(const ShopHandler&) = delete;
    ShopHandler& operator=(const ShopHandler&) = delete;
    /// Gives the entries back to the pool.
    ~ShopHandler();

    DateTime RefreshDateTime;
    bool IsInitilze = false;

    /// Builds the list once.
    void InitilizeShopData(SHOP_TYPE type, JOB_TYPE jobType);
    /// Rebuilds on a new UTC day or a changed highest cleared stage.
    void RefreshData();
    /// The server's bought counts (product id, count).
    void RefreshBuyCount(std::span<const NetIntPairInfo> countList);
    /// After a successful purchase.
    void BuyProduct(int tableId);
    /// Available while stock remains (remaining above 0) or the product is never sold out.
    static void RefreshProduct(ShopData& shopData, int remainCount);
    void ClearData();
    const std::map<int, ShopData*>& GetDictionary() const { return _shopDataInstances; }

private:
    std::map<int, ShopData*> _shopDataInstances;
    JOB_TYPE _jobType = JOB_TYPE::NONE;
    SHOP_TYPE _shopType = SHOP_TYPE::CRING;
    int _clearStateIdx = 0;
};
