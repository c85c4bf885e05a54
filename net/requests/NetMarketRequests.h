// The player market's requests: listing and withdrawing goods, browsing, buying and collecting the sale gold;
// and the personal storage's put and take.
#pragma once

#include <cstdint>
#include <vector>

#include "records/NetBagData.h"
#include "records/NetMailMarketData.h"
#include "records/NetObjectDelta.h"
#include "net/requests/NetDeltaReply.h"
#include "net/requests/NetRequest.h"

/// Offers `amount` of a bag entry for `price` (the popup's int32 entry widened).
class NetRegisterGoodsToMarket : public NetRequest<NetRegisterGoodsToMarket> {
public:
    static constexpr const char* Name = "registerGoodsToMarket";
    static constexpr const char* RoutePrefix = "data.inventoryHandler.";

    int32_t resultCode = 0;
    NetDataList updatedObjects;
    NetDataList deletedObjects;

    /// Sends {"serialCode", "price", "amount"}.
    void Send(int64_t in_serialCode, int64_t in_price, int32_t in_amount, Callback callback) {
        SendBody(std::move(callback), {{"serialCode", in_serialCode}, {"price", in_price}, {"amount", in_amount}});
    }
    template <class V>
    void Fields(V& v) {
        NetStrictDelta(v, "updatedObjects", updatedObjects);
        NetStrictDelta(v, "deletedObjects", deletedObjects);
    }
};

/// Withdraws a listing; the goods come back as updated or inserted objects.
class NetUnregisterGoodsFromMarket : public NetRequest<NetUnregisterGoodsFromMarket> {
public:
    static constexpr const char* Name = "unregisterGoodsFromMarket";
    static constexpr const char* RoutePrefix = "data.inventoryHandler.";

    int32_t resultCode = 0;
    int64_t serialCode = 0;
    NetDataList updatedObjects;
    NetDataList insertedObjects;

    /// Sends {"serialCode"}: the listing.
    void Send(int64_t in_serialCode, Callback callback) {
        SendBody(std::move(callback), {{"serialCode", in_serialCode}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int64("serialCode", serialCode);
        NetStrictDelta(v, "updatedObjects", updatedObjects);
        NetStrictDelta(v, "insertedObjects", insertedObjects);
    }
};

/// The goods rows of one market category; no result code.
class NetGetMarketCategoryInfoList : public NetRequest<NetGetMarketCategoryInfoList> {
public:
    static constexpr const char* Name = "getMarketCategoryInfoList";
    static constexpr const char* RoutePrefix = "center.marketHandler.";

    int32_t marketCategory = 0;
    std::vector<NetMarketCategoryInfo> infoList;

    /// Sends {"marketCategory"}.
    void Send(int32_t in_marketCategory, Callback callback) {
        SendBody(std::move(callback), {{"marketCategory", in_marketCategory}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int32("marketCategory", marketCategory);
        v.List("infoList", infoList);
    }
};

/// One page of the listings of a goods row; no result code (no listings: page and totalPage 0).
class NetGetMarketGoodsList : public NetRequest<NetGetMarketGoodsList> {
public:
    static constexpr const char* Name = "getMarketGoodsList";
    static constexpr const char* RoutePrefix = "center.marketHandler.";

    int32_t attrIdx = 0;
    int32_t level = 0;
    std::vector<NetMarketData> marketObjectList;
    int32_t page = 0;
    int32_t totalPage = 0;

    /// Sends {"attrIdx", "level", "page", "countPerPage", "sortReverse"}.
    void Send(int32_t in_attrIdx, int32_t in_level, int32_t in_page, int32_t in_countPerPage, int32_t in_sortReverse,
              Callback callback) {
        SendBody(std::move(callback), {{"attrIdx", in_attrIdx}, {"level", in_level}, {"page", in_page},
                                       {"countPerPage", in_countPerPage}, {"sortReverse", in_sortReverse}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int32("attrIdx", attrIdx);
        v.Int32("level", level);
        v.List("marketObjectList", marketObjectList);
        v.Int32("page", page);
        v.Int32("totalPage", totalPage);
    }
};

/// The shape of the player's two listing queries: an empty body, one list, no result code.
template <class Self>
class NetMyMarketListRequest : public NetRequest<Self> {
public:
    static constexpr const char* RoutePrefix = "center.marketHandler.";

    std::vector<NetMarketData> marketObjectList;

    /// Sends an empty body.
    void Send(typename NetRequest<Self>::Callback callback) { this->SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("marketObjectList", marketObjectList);
    }
};

/// The player's listings on sale.
class NetGetMyMarketGoodsList : public NetMyMarketListRequest<NetGetMyMarketGoodsList> {
public:
    static constexpr const char* Name = "getMyMarketGoodsList";
};

/// The player's sold listings whose gold is not collected yet.
class NetGetMyMarketGoodsSoldList : public NetMyMarketListRequest<NetGetMyMarketGoodsSoldList> {
public:
    static constexpr const char* Name = "getMyMarketGoodsSoldList";
};

/// Collects the gold of a sold listing; `updatedGold` is the player's new gold, which the payment window stores.
class NetBringSaleGold : public NetRequest<NetBringSaleGold> {
public:
    static constexpr const char* Name = "bringSaleGold";
    static constexpr const char* RoutePrefix = "center.marketHandler.";

    int32_t resultCode = 0;
    int64_t marketSerialCode = 0;
    int64_t updatedGold = 0;
    int64_t addGold = 0;

    /// Sends {"marketSerialCode"}.
    void Send(int64_t in_marketSerialCode, Callback callback) {
        SendBody(std::move(callback), {{"marketSerialCode", in_marketSerialCode}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int64("marketSerialCode", marketSerialCode);
        v.Int64("updatedGold", updatedGold);
        v.Int64("addGold", addGold);
    }
};

/// Buys a listing: the bought entry in `goods` (kept across uses until a successful reply replaces it), the
/// deltas, and the player's new gold last.
class NetBuyMarketGoods : public NetRequest<NetBuyMarketGoods> {
public:
    static constexpr const char* Name = "buyMarketGoods";
    static constexpr const char* RoutePrefix = "center.marketHandler.";

    int32_t resultCode = 0;
    int64_t marketSerialCode = 0;
    NetBagData goods;
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    int64_t updatedGold = 0;

    /// Sends {"marketSerialCode"}.
    void Send(int64_t in_marketSerialCode, Callback callback) {
        SendBody(std::move(callback), {{"marketSerialCode", in_marketSerialCode}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int64("marketSerialCode", marketSerialCode);
        NetStrictBagRecord(v, "goods", goods);
        NetStrictDelta(v, "insertedObjects", insertedObjects);
        NetStrictDelta(v, "updatedObjects", updatedObjects);
        v.Int64("updatedGold", updatedGold);
    }
};

/// The shape of the storage's put and take: the three object lists.
template <class Self>
class NetStorageRequest : public NetRequest<Self> {
public:
    static constexpr const char* RoutePrefix = "data.storageHandler.";

    int32_t resultCode = 0;
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    NetDataList deletedObjects;

    template <class V>
    void Fields(V& v) {
        NetStrictDelta(v, "insertedObjects", insertedObjects);
        NetStrictDelta(v, "updatedObjects", updatedObjects);
        NetStrictDelta(v, "deletedObjects", deletedObjects);
    }
};

/// Puts `amount` of a bag entry (`goodsType`: ITEM 0, EQUIPMENT 1, COSTUME 2) into the storage.
class NetPutGoodsToStorage : public NetStorageRequest<NetPutGoodsToStorage> {
public:
    static constexpr const char* Name = "putGoodsToStorage";

    /// Sends {"goodsType", "serialCode", "amount"}.
    void Send(int32_t in_goodsType, int64_t in_serialCode, int32_t in_amount, Callback callback) {
        SendBody(std::move(callback), {{"goodsType", in_goodsType}, {"serialCode", in_serialCode}, {"amount", in_amount}});
    }
};

/// Takes `amount` of a stored goods entry (its storage serial code) back into the bag.
class NetBringGoodsFromStorage : public NetStorageRequest<NetBringGoodsFromStorage> {
public:
    static constexpr const char* Name = "bringGoodsFromStorage";

    /// Sends {"storageSerialCode", "amount"}.
    void Send(int64_t in_storageSerialCode, int32_t in_amount, Callback callback) {
        SendBody(std::move(callback), {{"storageSerialCode", in_storageSerialCode}, {"amount", in_amount}});
    }
};
