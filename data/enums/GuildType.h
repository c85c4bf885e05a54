// GUILD_JOIN_TYPE, GUILD_INVITATION, GUILD_JOIN_RESULT and GUILD_BOARD_TYPE: how a guild takes members, how a join
// ended and what a guild board post is.
#pragma once

#include <cstdint>

/// How a guild takes new members; its number travels in guild records and requests.
enum class GUILD_JOIN_TYPE : int32_t { FREE = 0, PERMISSION = 1, DENIAL = 2 };

/// Whether a join answers an invitation.
enum class GUILD_INVITATION : int32_t { NORMAL = 0, INVITED = 1 };

/// The outcome of a successful join request.
enum class GUILD_JOIN_RESULT : int32_t { OK = 0, APPLIED = 1 };

/// What a guild board post is. Posts of the numbers between (the guild's own events) share their numbers with the
/// chat's community line kinds, which are how they are shown.
enum class GUILD_BOARD_TYPE : int32_t { TEXT_MESSAGE = 1, JOIN_APPLICATION = 7 };
