// Kind and plain records of mails and the player market: mails and a guild mail's text, listings, category rows.
#pragma once

#include "records/NetData.h"

/// One mail (MAILBOX 27).
#define NET_MAILBOX_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, receiver_pid) X(int64_t, sender_pid) X(std::string, sender_name) \
    X(int32_t, mail_type) X(int32_t, reward_type) X(int32_t, reward_idx) X(int32_t, reward_amount) \
    X(std::string, message) X(DateTime, expire_date) X(int32_t, received) X(DateTime, received_date) \
    X(DateTime, reg_date) X(int32_t, target)
NET_KIND_RECORD(NetMailboxData, NET_MAILBOX_DATA_FIELDS)

/// The guild a guild mail's `message` text names.
#define NET_MAILBOX_GUILD_INFO_DATA_FIELDS(X) X(int64_t, guildId) X(std::string, guildName) X(int32_t, guildMark)
NET_KIND_RECORD(NetMailboxGuildInfoData, NET_MAILBOX_GUILD_INFO_DATA_FIELDS)

/// One market listing (MARKET 28).
#define NET_MARKET_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(std::string, name) X(int32_t, state) X(int64_t, buyer_pid) \
    X(std::string, buyer_name) X(int32_t, goods_type) X(int64_t, goods_serial_code) X(int32_t, goods_amount) \
    X(int32_t, goods_attr_idx) X(int32_t, goods_level) X(int32_t, option_idx_0) X(int32_t, option_idx_1) \
    X(int32_t, option_idx_2) X(int32_t, option_idx_3) X(int32_t, price) X(int32_t, tradeable) \
    X(DateTime, reg_date) X(DateTime, sell_date)
NET_KIND_RECORD(NetMarketData, NET_MARKET_DATA_FIELDS)

/// One row of the market's category list: goods, level, lowest price and listing count.
#define NET_MARKET_CATEGORY_INFO_FIELDS(X) X(int32_t, attrIdx) X(int32_t, level) X(int64_t, lowPrice) X(int32_t, count)
NET_PLAIN_RECORD(NetMarketCategoryInfo, NET_MARKET_CATEGORY_INFO_FIELDS)
