// Market records: one listing of the player market, and one row of a market category's summary.
#pragma once

#include "net/data/NetData.h"

/// One market listing (kind MARKET 28): the goods on sale, their seller and, once sold, their buyer. `price`
/// is the whole listing's price.
#define NET_MARKET_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(std::string, name) X(int32_t, state) X(int64_t, buyer_pid) \
    X(std::string, buyer_name) X(int32_t, goods_type) X(int64_t, goods_serial_code) X(int32_t, goods_amount) \
    X(int32_t, goods_attr_idx) X(int32_t, goods_level) X(int32_t, option_idx_0) X(int32_t, option_idx_1) \
    X(int32_t, option_idx_2) X(int32_t, option_idx_3) X(int32_t, price) X(int32_t, tradeable) \
    X(DateTime, reg_date) X(DateTime, sell_date)
NET_KIND_RECORD(NetMarketData, NET_MARKET_DATA_FIELDS)

/// One goods row of a market category: its table id and level, the lowest price on sale and the listings.
#define NET_MARKET_CATEGORY_INFO_FIELDS(X) X(int32_t, attrIdx) X(int32_t, level) X(int64_t, lowPrice) X(int32_t, count)
NET_PLAIN_RECORD(NetMarketCategoryInfo, NET_MARKET_CATEGORY_INFO_FIELDS)
