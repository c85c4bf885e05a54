// HeaderData and RESOURCE_COIN_FLAG: the resource header state that windows push on the top bar and pop again.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

/// The slots of the resource header, as bits; GUILD_TOKEN selects no slot.
enum class RESOURCE_COIN_FLAG : int32_t {
    NONE = 0,
    RED_GOLD = 1,
    DIAMOND = 2,
    SKILL_POINT = 4,
    GUILD_TOKEN = 8,
    ARENA_TOKEN = 16,
    FRIEND_TOKEN = 32,
    MILEAGE_TOKEN = 64,
    TICKET_EQUIPMENT = 128,
    TICKET_COSTUME = 256,
    GOLD = 512,
};

constexpr RESOURCE_COIN_FLAG operator|(RESOURCE_COIN_FLAG a, RESOURCE_COIN_FLAG b) {
    return static_cast<RESOURCE_COIN_FLAG>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr RESOURCE_COIN_FLAG operator&(RESOURCE_COIN_FLAG a, RESOURCE_COIN_FLAG b) {
    return static_cast<RESOURCE_COIN_FLAG>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

/// One resource header state: which slots it shows and its title. A value type.
struct HeaderData {
    RESOURCE_COIN_FLAG CoinFlag = RESOURCE_COIN_FLAG::NONE;
    std::string Title;

    HeaderData() = default;
    HeaderData(RESOURCE_COIN_FLAG flag, std::string title) : CoinFlag(flag), Title(std::move(title)) {}
    bool operator==(const HeaderData&) const = default;
};
