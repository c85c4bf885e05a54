// The guild requests: creation, lists and search, the guild's settings, membership, roles and the guild board.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/NetInfoRecords.h"
#include "records/NetSocialData.h"
#include "net/requests/NetGetGuildData.h"
#include "net/requests/NetJoinGuild.h"
#include "net/requests/NetLeaveGuild.h"
#include "net/requests/NetRequest.h"

/// Creates a guild led by the player; the reply names it and carries the player's changed properties.
class NetCreateGuild : public NetRequest<NetCreateGuild> {
public:
    static constexpr const char* Name = "createGuild";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    int64_t guildId = 0;
    std::string guildName;
    int32_t guildMark = 0;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;

    /// Sends {"name", "mark", "joinType"} (GUILD_JOIN_TYPE).
    void Send(std::string_view in_name, int32_t in_mark, int32_t in_joinType, Callback callback) {
        SendBody(std::move(callback), {{"name", in_name}, {"mark", in_mark}, {"joinType", in_joinType}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int64("guildId", guildId);
        v.Text("guildName", guildName);
        v.Int32("guildMark", guildMark);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
    }
};

/// Guilds the player could join, as many as asked for.
class NetGetJoinableGuildList : public NetRequest<NetGetJoinableGuildList> {
public:
    static constexpr const char* Name = "getJoinableGuildList";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    std::vector<NetGuildData> guildList;

    /// Sends {"count"}.
    void Send(int32_t in_count, Callback callback) { SendBody(std::move(callback), {{"count", in_count}}); }
    template <class V>
    void Fields(V& v) {
        v.List("guildList", guildList);
    }
};

/// One guild found by a key; `guild` keeps an earlier use's record until a successful reply replaces it.
template <class Self>
class NetGuildLookup : public NetRequest<Self> {
public:
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    NetGuildData guild;

    template <class V>
    void Fields(V& v) {
        v.Record("guild", guild);
    }
};

/// A guild found by its name.
class NetSearchGuildByName : public NetGuildLookup<NetSearchGuildByName> {
public:
    static constexpr const char* Name = "searchGuildByName";
    /// Sends {"guildName"}.
    void Send(std::string_view in_guildName, Callback callback) {
        SendBody(std::move(callback), {{"guildName", in_guildName}});
    }
};

/// A guild found by its id.
class NetSearchGuildById : public NetGuildLookup<NetSearchGuildById> {
public:
    static constexpr const char* Name = "searchGuildById";
    /// Sends {"guildId"}.
    void Send(int64_t in_guildId, Callback callback) { SendBody(std::move(callback), {{"guildId", in_guildId}}); }
};

/// Changes the player's guild's mark, greeting and join type; the reply is the guild after it.
class NetUpdateGuildInfo : public NetGuildLookup<NetUpdateGuildInfo> {
public:
    static constexpr const char* Name = "updateGuildInfo";
    /// Sends {"mark", "greet_message", "join_type"} (GUILD_JOIN_TYPE).
    void Send(int32_t in_mark, std::string_view in_greet_message, int32_t in_join_type, Callback callback) {
        SendBody(std::move(callback),
                 {{"mark", in_mark}, {"greet_message", in_greet_message}, {"join_type", in_join_type}});
    }
};

/// A change of one member by an officer: the guild after it, the acting player's and the target's overviews.
template <class Self>
class NetGuildMemberChange : public NetRequest<Self> {
public:
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    NetGuildData guild;
    NetPlayerOverviewData playerOverview;
    NetPlayerOverviewData targetPlayerOverview;

    template <class V>
    void Fields(V& v) {
        v.Record("guild", guild);
        v.Record("playerOverview", playerOverview);
        v.Record("targetPlayerOverview", targetPlayerOverview);
    }
};

/// Gives a member a role (99 hands the guild over).
class NetAppointGuildRole : public NetGuildMemberChange<NetAppointGuildRole> {
public:
    static constexpr const char* Name = "appointGuildRole";
    /// Sends {"targetPid", "targetRole"} (GUILD_ROLE).
    void Send(int64_t in_targetPid, int32_t in_targetRole, Callback callback) {
        SendBody(std::move(callback), {{"targetPid", in_targetPid}, {"targetRole", in_targetRole}});
    }
};

/// Bans a member from the guild.
class NetBanGuildPlayer : public NetGuildMemberChange<NetBanGuildPlayer> {
public:
    static constexpr const char* Name = "banGuildPlayer";
    /// Sends {"targetPid"}.
    void Send(int64_t in_targetPid, Callback callback) {
        SendBody(std::move(callback), {{"targetPid", in_targetPid}});
    }
};

/// Accepts or denies an applicant.
class NetAnswerApplicant : public NetGuildMemberChange<NetAnswerApplicant> {
public:
    static constexpr const char* Name = "answerApplicant";
    /// Sends {"targetPid", "answer"} (1 accept, 0 deny).
    void Send(int64_t in_targetPid, int32_t in_answer, Callback callback) {
        SendBody(std::move(callback), {{"targetPid", in_targetPid}, {"answer", in_answer}});
    }
};

/// Posts on the guild board; the reply is the stored post.
class NetAddGuildBoard : public NetRequest<NetAddGuildBoard> {
public:
    static constexpr const char* Name = "addGuildBoard";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    NetGuildBoardData guildBoardData;

    /// Sends {"message", "type"} (1: a member's text post).
    void Send(std::string_view in_message, int32_t in_type, Callback callback) {
        SendBody(std::move(callback), {{"message", in_message}, {"type", in_type}});
    }
    template <class V>
    void Fields(V& v) {
        v.Record("guildBoardData", guildBoardData);
    }
};

/// Removes one board post, named by its serial code as unsigned decimal text; the reply echoes that text.
class NetRemoveGuildBoard : public NetRequest<NetRemoveGuildBoard> {
public:
    static constexpr const char* Name = "removeGuildBoard";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    std::string serial_code;

    /// Sends {"serial_code"}.
    void Send(std::string_view in_serial_code, Callback callback) {
        SendBody(std::move(callback), {{"serial_code", in_serial_code}});
    }
    template <class V>
    void Fields(V& v) {
        v.Text("serial_code", serial_code);
    }
};

/// Board posts older than a serial code ("0": the newest page), oldest first.
class NetGetGuildBoardList : public NetRequest<NetGetGuildBoardList> {
public:
    static constexpr const char* Name = "getGuildBoardList";
    static constexpr const char* RoutePrefix = "guild.guildHandler.";

    int32_t resultCode = 0;
    std::vector<NetGuildBoardData> guildBoardList;

    /// Sends {"last_serial_code", "count"}.
    void Send(std::string_view in_last_serial_code, int32_t in_count, Callback callback) {
        SendBody(std::move(callback), {{"last_serial_code", in_last_serial_code}, {"count", in_count}});
    }
    template <class V>
    void Fields(V& v) {
        v.List("guildBoardList", guildBoardList);
    }
};
