// ShopData: the stock, bought count and availability of one offered shop product.
#pragma once

#include "core/pool/PoolInstance.h"
#include "data/tables/TableEnums.h"

/// Pooled; owned by its ShopHandler between builds.
class ShopData : public ReusePoolInstance {
public:
    int Id = 0;
    SHOP_TYPE ShopType = SHOP_TYPE::CRING;
    TIME_TYPE TimeType = TIME_TYPE::NONE;
    int BuyCount = 0;
    int Stock = 0;
    bool IsAvailable = false;

    ShopData& SetId(int id) { Id = id; return *this; }
    ShopData& SetShopType(SHOP_TYPE type) { ShopType = type; return *this; }
    ShopData& SetBuyCount(int count) { BuyCount = count; return *this; }
    ShopData& SetStockCount(int stock) { Stock = stock; return *this; }
    ShopData& SetAvailable(bool available) { IsAvailable = available; return *this; }
    ShopData& SetTimeType(TIME_TYPE type) { TimeType = type; return *this; }

    void Reuse() override {
        Id = 0;
        IsAvailable = false;
        BuyCount = 0;
    }
};
