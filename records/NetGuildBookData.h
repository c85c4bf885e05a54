// Kind records of guest books, guild board texts, guild applications and invitations, and the older maze row.
#pragma once

#include "records/NetData.h"

/// One guest book entry (GUEST_BOOK 24).
#define NET_GUEST_BOOK_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(int64_t, guest_pid) X(std::string, guest_name) X(int32_t, type) \
    X(std::string, message) X(DateTime, reg_date)
NET_KIND_RECORD(NetGuestBookData, NET_GUEST_BOOK_DATA_FIELDS)

/// A guild board post's `message` text when a member wrote it.
#define NET_GUILD_BOARD_TEXT_DATA_FIELDS(X) X(std::string, message)
NET_KIND_RECORD(NetGuildBoardTextData, NET_GUILD_BOARD_TEXT_DATA_FIELDS)

/// A guild board post's `message` text for a ban.
#define NET_GUILD_BOARD_BAN_DATA_FIELDS(X) X(int64_t, pid) X(std::string, name)
NET_KIND_RECORD(NetGuildBoardBanData, NET_GUILD_BOARD_BAN_DATA_FIELDS)

/// A guild board post's `message` text for a role change (GUILD_ROLE values).
#define NET_GUILD_BOARD_APPOINT_ROLE_DATA_FIELDS(X) \
    X(int64_t, pid) X(std::string, name) X(int32_t, beforeRole) X(int32_t, afterRole)
NET_KIND_RECORD(NetGuildBoardAppointRoleData, NET_GUILD_BOARD_APPOINT_ROLE_DATA_FIELDS)

/// An application to a guild (GUILD_APPLICANT 56).
#define NET_GUILD_APPLICANT_DATA_FIELDS(X) \
    X(int64_t, guild_id) X(int64_t, pid) X(std::string, name) X(int32_t, level) X(int32_t, answer) \
    X(DateTime, reg_date)
NET_KIND_RECORD(NetGuildApplicantData, NET_GUILD_APPLICANT_DATA_FIELDS)

/// An invitation to a guild (GUILD_INVITATION 58).
#define NET_GUILD_INVITATION_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(int64_t, guild_id) X(std::string, guild_name) X(int64_t, host_pid) \
    X(std::string, host_name) X(std::string, message) X(DateTime, reg_date)
NET_KIND_RECORD(NetGuildInvitationData, NET_GUILD_INVITATION_DATA_FIELDS)

/// A maze run in an older row form; no reply of this client carries it.
#define NET_MAGE_DATA_FIELDS(X) \
    X(int64_t, pid) X(DateTime, open_date) X(DateTime, close_date) X(int32_t, difficulty) X(int32_t, current_floor) \
    X(int32_t, current_tile) X(int64_t, tile_state) X(std::string, relic_list)
NET_KIND_RECORD(NetMageData, NET_MAGE_DATA_FIELDS)
