// GUILD_JOIN_TYPE, GUILD_INVITATION and GUILD_JOIN_RESULT: how a guild takes members and how a join ended.
#pragma once

#include <cstdint>

/// How a guild takes new members; its number travels in guild records and requests.
enum class GUILD_JOIN_TYPE : int32_t { FREE = 0, PERMISSION = 1, DENIAL = 2 };

/// Whether a join answers an invitation.
enum class GUILD_INVITATION : int32_t { NORMAL = 0, INVITED = 1 };

/// The outcome of a successful join request.
enum class GUILD_JOIN_RESULT : int32_t { OK = 0, APPLIED = 1 };
