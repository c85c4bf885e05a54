// The gacha and shop requests: "gacha" and "buyShopProduct".
#pragma once

#include <cstdint>
#include <vector>

#include "records/NetInfoRecords.h"
#include "net/requests/NetDeltaReply.h"
#include "net/requests/NetRequest.h"

/// One draw of a gacha banner (`free` 1 only for the draw after a rewarded advert); the cards come as inserted
/// objects. Its reply handlers are the facade's OnReceiveTry…Gacha.
class NetGacha : public NetRequest<NetGacha>, public NetDeltaReply {
public:
    static constexpr const char* Name = "gacha";
    static constexpr const char* RoutePrefix = "data.gachaHandler.";

    int32_t resultCode = 0;
    int32_t gacha_idx = 0;

    /// Sends {"gacha_idx", "free"}.
    void Send(int32_t in_gacha_idx, int32_t in_free, Callback callback) {
        SendBody(std::move(callback), {{"gacha_idx", in_gacha_idx}, {"free", in_free}});
    }
    template <class V>
    void Fields(V& v) {
        DeltaFields(v);
        v.Int32("gacha_idx", gacha_idx);
    }
};

/// One purchase of an in-game shop product.
class NetBuyShopProduct : public NetRequest<NetBuyShopProduct>, public NetDeltaReply {
public:
    static constexpr const char* Name = "buyShopProduct";
    static constexpr const char* RoutePrefix = "data.shopHandler.";

    int32_t resultCode = 0;
    int32_t shopProductIdx = 0;

    /// Sends {"shopProductIdx"}.
    void Send(int32_t in_shopProductIdx, Callback callback) {
        SendBody(std::move(callback), {{"shopProductIdx", in_shopProductIdx}});
    }
    template <class V>
    void Fields(V& v) {
        DeltaFields(v);
        v.Int32("shopProductIdx", shopProductIdx);
    }
};
