// GuildHandler and GuildUtil: the player's guild, its members and the role rules of guild management.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "records/NetSocialData.h"
#include "player/extensions/ExtensionsText.h"

/// The lowest role value that may do each management action.
enum class GUILD_PERMISSION : int32_t { APPOINT_ROLE = 1, UPDATE_INFO = 1, BAN = 1, INVITATION = 1, ANSWER_APPLICANT = 1 };

/// Held by the player data store; member names are other players' texts, kept as plain text.
class GuildHandler {
public:
    std::vector<NetPlayerOverviewData> NetGuildMembers;
    /// The player's own member entry, absent until seen.
    std::optional<NetPlayerOverviewData> MyPlayerData;
    /// The player's guild, absent without one.
    std::optional<NetGuildData> NetMyGuildData;

    bool IsGetGuildData() const { return NetMyGuildData.has_value(); }
    const std::vector<NetPlayerOverviewData>& GetAllGuildMembers() const { return NetGuildMembers; }
    bool IsHavePermission(GUILD_PERMISSION permission) const;
    GUILD_ROLE GetMyGuildRole() const;
    const NetPlayerOverviewData* FindGuildPlayer(GUILD_ROLE role) const;
    const NetPlayerOverviewData* FindGuildPlayer(int64_t pid) const;
    void AddMember(const NetPlayerOverviewData& data);
    void SetMemberInfo(const NetPlayerOverviewData& data);
    void RemoveMember(const NetPlayerOverviewData& data);
    void ClearMember() { NetGuildMembers.clear(); }
};

class GuildUtil {
public:
    GuildUtil() = delete;
    static bool IsHavePermission(GUILD_ROLE role, GUILD_PERMISSION permission) {
        return static_cast<int32_t>(role) >= static_cast<int32_t>(permission);
    }
    /// The guild of a reply is the player's own: a guild at all, with the id of the live store's player record.
    static bool IsOwnGuild(const NetGuildData& guild);
    /// Whether a player of role `own` may appoint and ban a member of role `member` (never the own entry): the
    /// master manages everyone else, a sub-master only ordinary members, a member nobody.
    static bool CanManageMember(GUILD_ROLE own, GUILD_ROLE member);
    /// Where a role stands in member lists: the master first, then sub-masters, then members, then unknown roles.
    static int RoleRank(int32_t role);
    /// The member list order: by role rank, then name, then pid, so that any two members are ordered.
    static bool MemberOrder(const NetPlayerOverviewData& a, const NetPlayerOverviewData& b);
};
