// Chat message kinds, channels and the categories the chat window shows.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// Kind of a chat message.
enum class CHAT_TYPE : int32_t {
    USER_CHAT = 0,
    PARTY_INVITATION_CHAT = 1,
    // Whisper has a different number in each enum here: 2 as a type, 4 as a channel and 3 as a
    // category. Convert by name; a cast of this 2 to CHAT_CHANNEL gives GUILD.
    WHISPER_CHAT = 2,
    WORLD_CHAT = 3,
    MAX = 4,
};

template <>
struct EnumTraits<CHAT_TYPE> {
    static constexpr std::string_view TypeName = "CHAT_TYPE";
    // Four kinds plus MAX; the rows follow the values from 0, so a new kind goes before MAX in
    // both lists.
    static constexpr std::array<EnumName<CHAT_TYPE>, 5> Names{{
        {"USER_CHAT", CHAT_TYPE::USER_CHAT},
        {"PARTY_INVITATION_CHAT", CHAT_TYPE::PARTY_INVITATION_CHAT},
        {"WHISPER_CHAT", CHAT_TYPE::WHISPER_CHAT},
        {"WORLD_CHAT", CHAT_TYPE::WORLD_CHAT},
        {"MAX", CHAT_TYPE::MAX},
    }};
};

/// A chat channel.
enum class CHAT_CHANNEL : int32_t {
    NATIONAL = 0,
    GLOBAL = 1,
    // Guild and town change order between channel and category: GUILD is 2 and TOWN 3 here, while
    // the category has TOWN 2 and GUILD 4.
    GUILD = 2,
    TOWN = 3,
    WHISPER = 4,
    MAX = 5,
};

template <>
struct EnumTraits<CHAT_CHANNEL> {
    static constexpr std::string_view TypeName = "CHAT_CHANNEL";
    static constexpr std::array<EnumName<CHAT_CHANNEL>, 6> Names{{
        {"NATIONAL", CHAT_CHANNEL::NATIONAL},
        {"GLOBAL", CHAT_CHANNEL::GLOBAL},
        {"GUILD", CHAT_CHANNEL::GUILD},
        {"TOWN", CHAT_CHANNEL::TOWN},
        {"WHISPER", CHAT_CHANNEL::WHISPER},
        {"MAX", CHAT_CHANNEL::MAX},
    }};
};

/// A tab of the chat window.
enum class CHAT_CATEGORY : int32_t {
    USER = 0,
    PARTY_INVIATION = 1,
    TOWN = 2,
    WHISPER = 3,
    GUILD = 4,
    // Equals CHAT_CHANNEL::MAX, yet the two sets differ: categories have no national or global
    // entry.
    MAX = 5,
};

template <>
struct EnumTraits<CHAT_CATEGORY> {
    static constexpr std::string_view TypeName = "CHAT_CATEGORY";
    static constexpr std::array<EnumName<CHAT_CATEGORY>, 6> Names{{
        {"USER", CHAT_CATEGORY::USER},
        {"PARTY_INVIATION", CHAT_CATEGORY::PARTY_INVIATION},
        {"TOWN", CHAT_CATEGORY::TOWN},
        {"WHISPER", CHAT_CATEGORY::WHISPER},
        {"GUILD", CHAT_CATEGORY::GUILD},
        {"MAX", CHAT_CATEGORY::MAX},
    }};
};
