// NetData: the base of the server's kind records, the NET_DATA_TYPE kinds, and the field-list helpers of records.
#pragma once

#include <cstdint>
#include <string>

#include "core/time/DateTime.h"

/// The kind of a server record (values 1 and 39 to 41 are reserved).
enum class NET_DATA_TYPE : int32_t {
    NONE = 0,
    COUPON = 2,
    GUILD = 3,
    PLATFORM_BIND = 4,
    PLAYER_OVERVIEW = 5,
    SANCTION = 6,
    TIMER = 7,
    TRADE = 8,
    USER = 9,
    ARENA_HISTORY = 10,
    ARENA_RANK = 11,
    AWKWARD = 12,
    BAG = 13,
    BATTLE_PASS = 14,
    BENEFIT = 15,
    BORDER = 16,
    COLLECTION = 17,
    COLLECTIVE_MAILBOX = 18,
    COLLECTIVE_MAILBOX_RECV = 19,
    COUPON_RECV = 20,
    DAILY_QUEST = 21,
    FRIEND = 22,
    GACHA_HISTORY = 23,
    GUEST_BOOK = 24,
    ITEM_ASSEMBLE = 25,
    LIKE = 26,
    MAILBOX = 27,
    MARKET = 28,
    MARKET_BUY_RESERVED = 29,
    MASTERY = 30,
    MAZE = 31,
    MONSTER_CARD = 32,
    NOTIFICATION = 33,
    PENDING_BAG = 34,
    PLAYER = 35,
    PLAYER_SNAPSHOT = 36,
    PLAY_HISTORY = 37,
    PORTRAIT = 38,
    QUEST = 42,
    RECOVERY = 43,
    SHOP_SOLD = 44,
    SKILL = 45,
    SNS_FRIEND = 46,
    STAGE_CLEAR = 47,
    STORAGE = 48,
    TRADE_RESERVED = 49,
    WEEKLY_QUEST = 50,
    LOG_CHAT = 51,
    LOG_CURRENCY = 52,
    LOG_INVENTORY = 53,
    LOG_LOGINOUT = 54,
    LOG_PROPERTY = 55,
    GUILD_APPLICANT = 56,
    GUILD_BOARD = 57,
    GUILD_INVITATION = 58,
};

/// Base of the kind records. `_type` comes from the JSON key "_type"; records the client makes keep NONE.
/// Virtual only so mixed object-delta lists can own their entries.
struct NetData {
    NET_DATA_TYPE _type = NET_DATA_TYPE::NONE;
    virtual ~NetData() = default;
};

// A record lists its fields once, as X(type, name) in declared order; the name is the JSON key. The JSON
// codec (NetDataJson.cpp) walks the same list, so a field cannot be declared and forgotten by the decoder.
#define NET_RECORD_MEMBER(type, name) type name{};
#define NET_KIND_RECORD(Name, FIELDS)  \
    struct Name : NetData {            \
        FIELDS(NET_RECORD_MEMBER)      \
    };
#define NET_PLAIN_RECORD(Name, FIELDS) \
    struct Name {                      \
        FIELDS(NET_RECORD_MEMBER)      \
    };
